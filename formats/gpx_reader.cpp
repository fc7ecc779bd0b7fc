#include "formats/gpx_reader.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/speed/large_pages.h"
#include "core/text.h"
#include "formats/document_tables.h"
#include "formats/guarded_xml.h"

namespace vialtrex {

namespace {

// A name or description longer than this is no GPS data but an attack on
// memory or time.
constexpr std::size_t kMaxText = 64 * 1024;
// The room a track's points are given at once is a bet on the file: a
// previous track's is given back when it left more unused than this.
constexpr std::size_t kChunk = 1 << 20;
// The fewest bytes a track point takes in a document: <trkpt lat="0" lon="0"/>.
constexpr std::size_t kLeastTrackPoint = 24;

constexpr std::string_view kGpx10 = "http://www.topografix.com/GPX/1/0";
constexpr std::string_view kGpx11 = "http://www.topografix.com/GPX/1/1";

enum class Context { Document, Gpx, Wpt, Rte, RtePt, Trk, TrkSeg, TrkPt, Leaf, Skip };
enum class Field { None, Name, Cmt, Desc, Ele, Time };

using Point = DocumentPoint;
using Route = DocumentRoute;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The local name of a GPX element; empty for an element of another
// namespace (extensions), which is passed over with all it holds.
std::string_view GpxLocalName(std::string_view name) {
  if (name.find(GuardedXmlParser::kNamespaceSeparator) == std::string_view::npos) return name;
  const std::string_view space = GuardedXmlParser::NamespaceOf(name);
  if (space != kGpx10 && space != kGpx11) return {};
  return GuardedXmlParser::LocalNameOf(name);
}

Field FieldOf(std::string_view local, bool pointField) {
  if (local == "name") return Field::Name;
  if (local == "cmt") return Field::Cmt;
  if (local == "desc") return Field::Desc;
  if (pointField && local == "ele") return Field::Ele;
  if (pointField && local == "time") return Field::Time;
  return Field::None;
}

class GpxParser final : public GuardedXmlParser {
 public:
  GpxParser(Workspace& ws, GpxReading& reading)
      : GuardedXmlParser("GPX"), ws_(ws), reading_(reading) {}

  std::vector<Point> waypoints;
  std::vector<Route> routes;

 private:
  void OnStart(std::string_view rawName, const XML_Char** attributes) override {
    const std::string_view local = GpxLocalName(rawName);
    const Context parent = contexts_.empty() ? Context::Document : contexts_.back();
    Context context = Context::Skip;
    switch (parent) {
      case Context::Document:
        StartRoot(local, attributes);
        return;
      case Context::Gpx:
        if (local == "wpt") {
          context = Context::Wpt;
          StartPoint(attributes);
        } else if (local == "rte") {
          context = Context::Rte;
          route_ = Route();
        } else if (local == "trk") {
          context = Context::Trk;
          StartTrack();
          segmentStarts_ = true;
        }
        break;
      case Context::Rte:
        if (local == "rtept") {
          context = Context::RtePt;
          StartPoint(attributes);
        } else {
          context = StartField(FieldOf(local, false));
        }
        break;
      case Context::Trk:
        if (local == "trkseg") {
          context = Context::TrkSeg;
          segmentStarts_ = true;
        } else {
          context = StartField(FieldOf(local, false));
        }
        break;
      case Context::TrkSeg:
        if (local == "trkpt") {
          context = Context::TrkPt;
          StartPoint(attributes);
        }
        break;
      case Context::Wpt:
      case Context::RtePt:
      case Context::TrkPt:
        context = StartField(FieldOf(local, true));
        break;
      case Context::Leaf:
      case Context::Skip:
        break;
    }
    contexts_.push_back(context);
  }

  void StartRoot(std::string_view local, const XML_Char** attributes) {
    if (local != "gpx") {
      NotThisFormat();
      return;
    }
    std::string_view version;
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
      if (std::string_view(a[0]) == "version") version = a[1];
    }
    if (version != "1.0" && version != "1.1") {
      Refuse("es un GPX de versión «" + std::string(version.substr(0, 20)) +
             "»; se leen las versiones 1.0 y 1.1");
      return;
    }
    AcceptRoot();
    contexts_.push_back(Context::Gpx);
  }

  void StartPoint(const XML_Char** attributes) {
    point_.Clear();
    std::string_view latitude, longitude;
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
      const std::string_view name = a[0];
      if (name == "lat") latitude = a[1];
      if (name == "lon") longitude = a[1];
    }
    point_.latitude.assign(NumberText(latitude, 90));
    point_.longitude.assign(NumberText(longitude, 180));
    point_.positioned = !point_.latitude.empty() && !point_.longitude.empty();
  }

  Context StartField(Field field) {
    if (field == Field::None) return Context::Skip;
    field_ = field;
    text_.clear();
    // Text is wanted only here: expat need not hand over the blanks
    // between the elements, four calls in five in a recorded track.
    WantText(true);
    return Context::Leaf;
  }

  // A track's points and their texts take no more room than the rest of
  // the document: a point is at least 24 bytes of XML,
  // <trkpt lat="0" lon="0"/>, and its texts are copied from those bytes.
  // That room, reserved at once on large pages, is only virtual until it
  // is filled, and a track of a million points is never copied to grow.
  // What the previous track left unused is given back first, so that no
  // more than one such reservation stands at a time.
  void StartTrack() {
    if (!ws_.Tracks.empty()) {
      Track& previous = ws_.Tracks.back();
      const std::size_t unused = previous.text.capacity() - previous.text.size();
      if (unused > previous.text.size() && unused > kChunk) {
        previous.points.shrink_to_fit();
        previous.text.shrink_to_fit();
      }
    }
    Track& track = ws_.Tracks.emplace_back();
    track.altitudeUnit = Track::AltitudeUnit::Metres;
    const std::size_t at = ByteIndex();
    const std::size_t rest = ContentSize() - std::min(ContentSize(), at);
    try {
      ReserveLarge(track.points, rest / kLeastTrackPoint);
      ReserveLarge(track.text, rest);
    } catch (const std::bad_alloc&) {
      // The room is a bet on the file, not a need: where the host will
      // not promise it, the store grows as it fills.
    }
  }

  void OnText(std::string_view text) override {
    if (contexts_.empty() || contexts_.back() != Context::Leaf) return;
    if (text_.size() + text.size() > kMaxText) {
      Refuse("tiene un texto de más de 64 KiB");
      return;
    }
    text_ += text;
  }

  void OnEnd() override {
    if (contexts_.empty()) return;
    const Context context = contexts_.back();
    contexts_.pop_back();
    const Context parent = contexts_.empty() ? Context::Document : contexts_.back();
    switch (context) {
      case Context::Leaf:
        WantText(false);
        EndField(parent);
        break;
      case Context::Wpt:
        if (point_.positioned) {
          waypoints.push_back(std::move(point_));
        } else {
          ++reading_.skippedPoints;
        }
        break;
      case Context::RtePt:
        if (point_.positioned) {
          route_.points.push_back(std::move(point_));
        } else {
          ++reading_.skippedPoints;
        }
        break;
      case Context::Rte:
        if (!route_.points.empty()) routes.push_back(std::move(route_));
        break;
      case Context::TrkPt:
        EndTrackPoint();
        break;
      case Context::Trk:
        if (ws_.Tracks.back().points.empty()) ws_.Tracks.pop_back();
        break;
      default:
        break;
    }
  }

  void EndField(Context parent) {
    std::string* target = nullptr;
    if (parent == Context::Wpt || parent == Context::RtePt || parent == Context::TrkPt) {
      target = field_ == Field::Name   ? &point_.name
               : field_ == Field::Cmt  ? &point_.cmt
               : field_ == Field::Desc ? &point_.desc
               : field_ == Field::Ele  ? &point_.ele
                                       : &point_.time;
    } else if (parent == Context::Rte) {
      target = field_ == Field::Name  ? &route_.name
               : field_ == Field::Cmt ? &route_.cmt
                                      : &route_.desc;
    } else if (parent == Context::Trk) {
      if (field_ == Field::Name) ws_.Tracks.back().name = CellText(text_, reading_.replaced);
      return;
    }
    if (target != nullptr) target->assign(text_);
    text_.clear();
  }

  void EndTrackPoint() {
    if (!point_.positioned) {
      ++reading_.skippedPoints;
      return;
    }
    Track& track = ws_.Tracks.back();
    const std::string_view altitude = NumberText(point_.ele, 0);
    track.AddPoint(point_.latitude, point_.longitude, altitude, ParseGpxTime(point_.time),
                   segmentStarts_ || track.points.empty());
    segmentStarts_ = false;
  }

  Workspace& ws_;
  GpxReading& reading_;
  std::vector<Context> contexts_;
  Field field_ = Field::None;
  std::string text_;
  Point point_;
  Route route_;
  bool segmentStarts_ = true;
};

int TwoDigits(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

TrackTime ParseGpxTime(std::string_view text) {
  text = Trim(text);
  // YYYY-MM-DDThh:mm:ss
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return kNoTime;
  }
  const int century = TwoDigits(text, 0), year = TwoDigits(text, 2);
  const int month = TwoDigits(text, 5), day = TwoDigits(text, 8);
  const int hour = TwoDigits(text, 11), minute = TwoDigits(text, 14), second = TwoDigits(text, 17);
  if (std::min({century, year, month, day, hour, minute, second}) < 0) return kNoTime;
  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t digits = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == digits) return kNoTime;
  }
  int offset = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int hours = TwoDigits(text, at + 1), minutes = TwoDigits(text, at + 4);
    if (hours < 0 || minutes < 0 || at + 6 > text.size() || text[at + 3] != ':' || hours > 14 ||
        minutes > 59) {
      return kNoTime;
    }
    offset = (hours * 60 + minutes) * 60 * (text[at] == '-' ? -1 : 1);
    at += 6;
  }
  if (at != text.size()) return kNoTime;
  const TrackTime time = FromCivil({century * 100 + year, month, day, hour, minute, second});
  return time == kNoTime ? kNoTime : time - offset;
}

GpxReading ReadGpx(Workspace& ws, std::string_view content) {
  GpxReading reading;
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.Tracks.clear();
  ws.PointExtras.clear();

  GpxParser parser(ws, reading);
  const XmlOutcome outcome = parser.Parse(content);
  reading.verdict = outcome == XmlOutcome::Read      ? GpxVerdict::Read
                    : outcome == XmlOutcome::Refused ? GpxVerdict::Refused
                                                     : GpxVerdict::NotGpx;
  reading.reason = parser.Reason();
  if (reading.verdict != GpxVerdict::Read) {
    ws.Tracks.clear();
    reading.skippedPoints = 0;
    reading.replaced = 0;
    return reading;
  }
  FillDocumentTables(ws, parser.waypoints, parser.routes, reading.replaced);
  reading.waypoints = parser.waypoints.size();
  reading.routes = parser.routes.size();
  return reading;
}

}  // namespace vialtrex
