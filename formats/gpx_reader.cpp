#include "formats/gpx_reader.h"

#include <expat.h>

#include <algorithm>
#include <new>
#include <vector>

#include "core/speed/large_pages.h"
#include "core/text.h"
#include "formats/point_values.h"
#include "formats/track_values.h"
#include "formats/utf8_input.h"
#include "formats/xml_encodings.h"

namespace vialtrex {

namespace {

// Well above anything GPX and its extensions nest, far below what would
// hurt: a document of deeper elements is refused, not followed.
constexpr int kMaxDepth = 64;
// A name or description longer than this, or an attribute, is no GPS
// data but an attack on memory or time.
constexpr std::size_t kMaxText = 64 * 1024;
constexpr std::size_t kMaxAttribute = 4 * 1024;
// Digits beyond these say nothing a GPS could measure; the text is cut,
// so that a track point's texts always fit its store.
constexpr std::size_t kMaxNumber = 40;
// expat takes an int length: the content goes in pieces of this size.
constexpr std::size_t kChunk = 1 << 20;
// The fewest bytes a track point takes in a document: <trkpt lat="0" lon="0"/>.
constexpr std::size_t kLeastTrackPoint = 24;

constexpr std::string_view kGpx10 = "http://www.topografix.com/GPX/1/0";
constexpr std::string_view kGpx11 = "http://www.topografix.com/GPX/1/1";
constexpr char kNamespaceSeparator = '|';

enum class Context { Document, Gpx, Wpt, Rte, RtePt, Trk, TrkSeg, TrkPt, Leaf, Skip };
enum class Field { None, Name, Cmt, Desc, Ele, Time };

struct Point {
  std::string name, cmt, desc, ele, time;  // UTF-8 as read
  std::string latitude, longitude;
  bool positioned = false;

  // Emptied for the next point, keeping the room of its texts: a track of
  // a million points then allocates nothing for them.
  void Clear() {
    for (std::string* text : {&name, &cmt, &desc, &ele, &time, &latitude, &longitude}) {
      text->clear();
    }
    positioned = false;
  }
};

struct Route {
  std::string name, cmt, desc;
  std::vector<Point> points;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The local name of a GPX element; empty for an element of another
// namespace (extensions), which is passed over with all it holds.
std::string_view GpxLocalName(std::string_view name) {
  const std::size_t separator = name.rfind(kNamespaceSeparator);
  if (separator == std::string_view::npos) return name;
  const std::string_view space = name.substr(0, separator);
  if (space != kGpx10 && space != kGpx11) return {};
  return name.substr(separator + 1);
}

Field FieldOf(std::string_view local, bool pointField) {
  if (local == "name") return Field::Name;
  if (local == "cmt") return Field::Cmt;
  if (local == "desc") return Field::Desc;
  if (pointField && local == "ele") return Field::Ele;
  if (pointField && local == "time") return Field::Time;
  return Field::None;
}

// A decimal number with no more than kMaxNumber characters, cut in its
// decimals when longer; empty when it is no decimal number or out of
// range (`limit` 0: no range). A part of `text`.
std::string_view NumberText(std::string_view text, int limit) {
  text = Trim(text);
  if (limit > 0) {
    if (!TakeCoordinate(text, limit)) return {};
  } else {
    if (!IsDecimal(text)) return {};
    if (text[0] == '+') text.remove_prefix(1);
  }
  if (text.size() > kMaxNumber) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point >= kMaxNumber - 1) return {};
    text = text.substr(0, kMaxNumber);
  }
  return text;
}

class GpxParser {
 public:
  GpxParser(Workspace& ws, GpxReading& reading) : ws_(ws), reading_(reading) {
    parser_ = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &GpxParser::Start, &GpxParser::End);
    XML_SetStartDoctypeDeclHandler(parser_, &GpxParser::Doctype);
    XML_SetEntityDeclHandler(parser_, &GpxParser::Entity);
    XML_SetUnknownEncodingHandler(parser_, &SingleByteEncoding, nullptr);
  }
  ~GpxParser() { XML_ParserFree(parser_); }
  GpxParser(const GpxParser&) = delete;
  GpxParser& operator=(const GpxParser&) = delete;

  void Parse(std::string_view content) {
    size_ = content.size();
    std::size_t at = 0;
    do {
      const std::size_t size = std::min(kChunk, content.size() - at);
      const bool last = at + size == content.size();
      if (XML_Parse(parser_, content.data() + at, static_cast<int>(size), last) != XML_STATUS_OK) {
        Failed();
        return;
      }
      at += size;
    } while (at < content.size());
    if (!rootSeen_) reading_.verdict = GpxVerdict::NotGpx;
  }

  std::vector<Point> waypoints;
  std::vector<Route> routes;

 private:
  static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<GpxParser*>(data)->OnStart(name, attributes);
  }
  static void XMLCALL End(void* data, const XML_Char*) { static_cast<GpxParser*>(data)->OnEnd(); }
  static void XMLCALL Text(void* data, const XML_Char* text, int size) {
    static_cast<GpxParser*>(data)->OnText(std::string_view(text, static_cast<std::size_t>(size)));
  }
  static void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<GpxParser*>(data)->Refuse(
        "declara un DOCTYPE, que un GPX no lleva y que puede esconder entidades peligrosas");
  }
  static void XMLCALL Entity(void* data, const XML_Char*, int, const XML_Char*, int,
                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<GpxParser*>(data)->Refuse("declara entidades, que un GPX no lleva");
  }

  void Refuse(std::string reason) {
    if (reading_.verdict != GpxVerdict::Refused) {
      reading_.verdict = GpxVerdict::Refused;
      reading_.reason = std::move(reason);
    }
    XML_StopParser(parser_, XML_FALSE);
  }

  void NotGpx() {
    reading_.verdict = GpxVerdict::NotGpx;
    stopped_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }

  // After expat gave up or a handler stopped it.
  void Failed() {
    if (reading_.verdict == GpxVerdict::Refused || stopped_) return;
    const XML_Error error = XML_GetErrorCode(parser_);
    const auto line = XML_GetCurrentLineNumber(parser_);
    if (error == XML_ERROR_UNKNOWN_ENCODING || error == XML_ERROR_INCORRECT_ENCODING) {
      reading_.verdict = GpxVerdict::Refused;
      reading_.reason =
          "está en una codificación que no se puede leer (se leen UTF-8, UTF-16, ISO-8859-1, "
          "ISO-8859-15, Windows-1252 y US-ASCII)";
      return;
    }
    if (!rootSeen_) {
      reading_.verdict = GpxVerdict::NotGpx;
      return;
    }
    reading_.verdict = GpxVerdict::Refused;
    reading_.reason = "no es un XML bien formado (línea " +
                      DecimalText(static_cast<long long>(line)) + ": " + XML_ErrorString(error) +
                      ")";
  }

  void OnStart(const XML_Char* rawName, const XML_Char** attributes) {
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
      if (std::char_traits<char>::length(a[1]) > kMaxAttribute) {
        Refuse("tiene un atributo de más de 4 KiB");
        return;
      }
    }
    if (contexts_.size() >= kMaxDepth) {
      Refuse("anida elementos a más de 64 niveles");
      return;
    }
    const std::string_view local = GpxLocalName(rawName);
    const Context parent = contexts_.empty() ? Context::Document : contexts_.back();
    Context context = Context::Skip;
    switch (parent) {
      case Context::Document:
        StartRoot(rawName, local, attributes);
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

  void StartRoot(std::string_view rawName, std::string_view local, const XML_Char** attributes) {
    (void)rawName;
    if (local != "gpx") {
      NotGpx();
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
    rootSeen_ = true;
    reading_.verdict = GpxVerdict::Read;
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
    XML_SetCharacterDataHandler(parser_, &GpxParser::Text);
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
    const auto at =
        static_cast<std::size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(parser_)));
    const std::size_t rest = size_ - std::min(size_, at);
    try {
      ReserveLarge(track.points, rest / kLeastTrackPoint);
      ReserveLarge(track.text, rest);
    } catch (const std::bad_alloc&) {
      // The room is a bet on the file, not a need: where the host will
      // not promise it, the store grows as it fills.
    }
  }

  void OnText(std::string_view text) {
    if (contexts_.empty() || contexts_.back() != Context::Leaf) return;
    if (text_.size() + text.size() > kMaxText) {
      Refuse("tiene un texto de más de 64 KiB");
      return;
    }
    text_ += text;
  }

  void OnEnd() {
    if (contexts_.empty()) return;
    const Context context = contexts_.back();
    contexts_.pop_back();
    const Context parent = contexts_.empty() ? Context::Document : contexts_.back();
    switch (context) {
      case Context::Leaf:
        XML_SetCharacterDataHandler(parser_, nullptr);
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
      if (field_ == Field::Name) ws_.Tracks.back().name = Clean(text_);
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

 public:
  // Windows-1252 for the cells: line ends and tabs become blanks, and so
  // do commas, which end a field in the OziExplorer files. Never cut.
  std::string Clean(std::string_view utf8) {
    std::string text = Utf8ToWindows1252(utf8, reading_.replaced);
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 32 || c == ',') c = ' ';
    }
    return std::string(Trim(text));
  }

 private:
  Workspace& ws_;
  GpxReading& reading_;
  XML_Parser parser_;
  std::vector<Context> contexts_;
  bool rootSeen_ = false;
  bool stopped_ = false;
  std::size_t size_ = 0;  // of the whole document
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
  parser.Parse(content);
  if (reading.verdict != GpxVerdict::Read) {
    ws.Tracks.clear();
    reading.skippedPoints = 0;
    reading.replaced = 0;
    return reading;
  }

  // Waypoints first, then the points of each route, numbered from 1 as
  // the routes are; a route's points carry its number in column 1.
  ws.PointExtras.emplace_back();  // row 0, the titles
  int row = 1;
  const auto addPoint = [&](const Point& point, const std::string& column1, int number) {
    ws.Points.GrowFor(row);
    const std::string& comment = point.cmt.empty() ? point.desc : point.cmt;
    ws.Points.SetCells(1, row,
                       {column1, DecimalText(number), parser.Clean(point.name), point.latitude,
                        point.longitude, parser.Clean(comment)});
    ws.PointExtras.push_back({std::string(NumberText(point.ele, 0)), ParseGpxTime(point.time)});
    ++row;
  };
  int number = 1;
  for (const Point& point : parser.waypoints) addPoint(point, "W", number++);
  int routeNumber = 1;
  for (const Route& route : parser.routes) {
    const std::string routeText = DecimalText(routeNumber);
    ws.Routes.GrowFor(routeNumber);
    ws.Routes.SetCells(1, routeNumber,
                       {routeText, parser.Clean(route.name),
                        parser.Clean(route.cmt.empty() ? route.desc : route.cmt)});
    number = 1;
    for (const Point& point : route.points) addPoint(point, routeText, number++);
    ++routeNumber;
  }
  NameUnnamedPoints(ws);
  // GPX positions are WGS 84 by definition.
  ws.DatumText = "WGS 84";
  ws.VersionText.clear();
  ws.ExtrasFromGpx = true;
  reading.waypoints = parser.waypoints.size();
  reading.routes = parser.routes.size();
  return reading;
}

}  // namespace vialtrex
