#include "formats/kml_reader.h"

#include <vector>

#include "core/text.h"
#include "formats/document_tables.h"
#include "formats/guarded_xml.h"

namespace vialtrex {

namespace {

constexpr std::size_t kMaxText = 64 * 1024;
// A coordinate longer than this is no number a GPS writes.
constexpr std::size_t kMaxToken = 64;

// The namespaces Google Earth has written KML in, oldest last.
constexpr std::string_view kKmlSpaces[] = {
    "http://www.opengis.net/kml/2.2",
    "http://earth.google.com/kml/2.2",
    "http://earth.google.com/kml/2.1",
    "http://earth.google.com/kml/2.0",
};
// The style of the route points in the KML this program writes.
constexpr std::string_view kRoutePointStyle = "#routepoint";
constexpr std::string_view kGxSpace = "http://www.google.com/kml/ext/2.2";

enum class Context {
  Container,  // kml, Document, Folder
  Placemark,
  MultiGeometry,
  Point,
  LineString,
  Track,       // gx:Track
  MultiTrack,  // gx:MultiTrack
  TimeStamp,
  Leaf,         // a text kept
  Coordinates,  // of a line: read as it streams
  Skip,
};

enum class Field { None, Name, Description, Style, When, PointCoordinates, TrackWhen, TrackCoord };

// The local name of a KML or gx element, with "gx:" before the latter;
// empty for any other namespace.
std::string KmlName(std::string_view name) {
  const std::string_view space = GuardedXmlParser::NamespaceOf(name);
  const std::string_view local = GuardedXmlParser::LocalNameOf(name);
  if (space == kGxSpace) return "gx:" + std::string(local);
  for (const std::string_view kml : kKmlSpaces) {
    if (space == kml) return std::string(local);
  }
  return {};
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A point of a placemark's geometry, before it is known what it becomes.
struct Vertex {
  std::string latitude, longitude, altitude;
};

// "lon,lat[,alt]" tuples parted by blanks, as they stream in; blanks
// around the commas are forgiven, as some programs write them.
class CoordinateStream {
 public:
  void Feed(std::string_view text) {
    for (const char c : text) {
      if (IsBlank(c)) {
        EndToken();
      } else if (c == ',') {
        EndToken();
        comma_ = true;
      } else {
        if (token_.empty() && !tuple_.empty() && !comma_) EndTuple();
        comma_ = false;
        if (token_.size() < kMaxToken) {
          token_ += c;
        } else {
          tooLong_ = true;
        }
      }
    }
  }
  void End() {
    EndToken();
    EndTuple();
    comma_ = false;
  }
  std::vector<Vertex> vertices;
  std::size_t unreadable = 0;

 private:
  void EndToken() {
    if (token_.empty()) return;
    if (tooLong_) token_.clear();
    if (tuple_.size() < 3) tuple_.push_back(token_);
    token_.clear();
    tooLong_ = false;
  }
  void EndTuple() {
    if (tuple_.empty()) return;
    Vertex vertex;
    if (tuple_.size() >= 2) {
      vertex.longitude.assign(NumberText(tuple_[0], 180));
      vertex.latitude.assign(NumberText(tuple_[1], 90));
      if (tuple_.size() == 3) vertex.altitude.assign(NumberText(tuple_[2], 0));
    }
    if (vertex.latitude.empty() || vertex.longitude.empty()) {
      ++unreadable;
    } else {
      vertices.push_back(std::move(vertex));
    }
    tuple_.clear();
  }

  std::string token_;
  std::vector<std::string> tuple_;
  bool comma_ = false;
  bool tooLong_ = false;
};

// A track as its gx:Track elements stream in: each gx:coord is paired with
// the <when> of its rank, which KML puts before the positions, and kept
// at once in the track's compact store, as a track may have millions.
struct TrackBuilder {
  Track track;
  std::vector<TrackTime> times;  // of the gx:Track being read
  std::size_t coords = 0;        // read of it so far
  bool segmentStarts = true;

  void StartSegment() {
    times.clear();
    coords = 0;
    segmentStarts = true;
  }
};

struct Placemark {
  std::string name, description, style, when;
  bool timed = false;  // a TimeStamp or a TimeSpan
  std::vector<Vertex> points;
  std::vector<std::vector<Vertex>> lines;
  std::vector<TrackBuilder> tracks;
};

class KmlParser final : public GuardedXmlParser {
 public:
  explicit KmlParser(GpxReading& reading) : GuardedXmlParser("KML"), reading_(reading) {}

  std::vector<DocumentPoint> waypoints;
  std::vector<DocumentRoute> routes;
  std::vector<Track> tracks;

 private:
  void OnStart(std::string_view rawName, const XML_Char**) override {
    const std::string local = KmlName(rawName);
    if (contexts_.empty()) {
      if (local != "kml") {
        NotThisFormat();
        return;
      }
      AcceptRoot();
      contexts_.push_back(Context::Container);
      return;
    }
    const Context parent = contexts_.back();
    Context context = Context::Skip;
    switch (parent) {
      case Context::Container:
        if (local == "Document" || local == "Folder") {
          context = Context::Container;
        } else if (local == "Placemark") {
          context = Context::Placemark;
          placemark_ = Placemark();
        }
        break;
      case Context::Placemark:
        if (local == "name") {
          context = StartField(Field::Name);
        } else if (local == "description") {
          context = StartField(Field::Description);
        } else if (local == "styleUrl") {
          context = StartField(Field::Style);
        } else if (local == "TimeStamp") {
          context = Context::TimeStamp;
          placemark_.timed = true;
        } else if (local == "TimeSpan") {
          placemark_.timed = true;
        } else {
          context = StartGeometry(local);
        }
        break;
      case Context::MultiGeometry:
        context = StartGeometry(local);
        break;
      case Context::TimeStamp:
        if (local == "when") context = StartField(Field::When);
        break;
      case Context::Point:
        if (local == "coordinates") context = StartField(Field::PointCoordinates);
        break;
      case Context::LineString:
        if (local == "coordinates") {
          context = Context::Coordinates;
          line_ = CoordinateStream();
          WantText(true);
        }
        break;
      case Context::MultiTrack:
        if (local == "gx:Track") {
          context = Context::Track;
          placemark_.tracks.back().StartSegment();
        }
        break;
      case Context::Track:
        if (local == "when") {
          context = StartField(Field::TrackWhen);
        } else if (local == "gx:coord") {
          context = StartField(Field::TrackCoord);
        }
        break;
      case Context::Leaf:
      case Context::Coordinates:
      case Context::Skip:
        break;
    }
    contexts_.push_back(context);
  }

  Context StartGeometry(std::string_view local) {
    if (local == "Point") return Context::Point;
    if (local == "LineString") return Context::LineString;
    if (local == "MultiGeometry") return Context::MultiGeometry;
    if (local == "gx:Track") {
      placemark_.tracks.emplace_back().StartSegment();
      return Context::Track;
    }
    if (local == "gx:MultiTrack") {
      placemark_.tracks.emplace_back();
      return Context::MultiTrack;
    }
    return Context::Skip;
  }

  Context StartField(Field field) {
    field_ = field;
    text_.clear();
    WantText(true);
    return Context::Leaf;
  }

  void OnText(std::string_view text) override {
    if (contexts_.empty()) return;
    if (contexts_.back() == Context::Coordinates) {
      line_.Feed(text);
      return;
    }
    if (contexts_.back() != Context::Leaf) return;
    if (text_.size() + text.size() > kMaxText) {
      // A balloon's text may be long HTML: what is past the limit is
      // dropped, at a character's start. Anything else that long is no
      // GPS data but an attack on memory or time.
      if (field_ == Field::Description) {
        std::size_t room = kMaxText - text_.size();
        while (room > 0 && room < text.size() &&
               (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) {
          --room;
        }
        text_ += text.substr(0, room);
        field_ = Field::None;
        return;
      }
      if (field_ == Field::None) return;
      Refuse("tiene un texto de más de 64 KiB");
      return;
    }
    if (field_ != Field::None) text_ += text;
  }

  void OnEnd() override {
    if (contexts_.empty()) return;
    const Context context = contexts_.back();
    contexts_.pop_back();
    switch (context) {
      case Context::Leaf:
        WantText(false);
        EndField();
        break;
      case Context::Coordinates:
        WantText(false);
        line_.End();
        reading_.skippedPoints += line_.unreadable;
        placemark_.lines.push_back(std::move(line_.vertices));
        break;
      case Context::Placemark:
        EndPlacemark();
        break;
      default:
        break;
    }
  }

  void EndField() {
    switch (field_) {
      case Field::Name:
        placemark_.name = text_;
        break;
      case Field::Description:
        placemark_.description = text_;
        break;
      case Field::Style:
        placemark_.style = text_;
        break;
      case Field::When:
        placemark_.when = text_;
        break;
      case Field::PointCoordinates: {
        CoordinateStream point;
        point.Feed(text_);
        point.End();
        reading_.skippedPoints += point.unreadable;
        // A point has one position; more are a writer's slip, passed over.
        if (!point.vertices.empty()) placemark_.points.push_back(std::move(point.vertices[0]));
        break;
      }
      case Field::TrackWhen:
        placemark_.tracks.back().times.push_back(ParseGpxTime(text_));
        break;
      case Field::TrackCoord:
        EndTrackCoord();
        break;
      case Field::None:
        break;
    }
    field_ = Field::None;
    text_.clear();
  }

  // "lon lat [alt]"; a coordinate that cannot be read keeps its place, so
  // that the times stay paired with their positions.
  void EndTrackCoord() {
    std::vector<std::string_view> parts;
    std::string_view rest = text_;
    while (!rest.empty() && parts.size() < 4) {
      std::size_t start = 0;
      while (start < rest.size() && IsBlank(rest[start])) ++start;
      std::size_t end = start;
      while (end < rest.size() && !IsBlank(rest[end])) ++end;
      if (end > start) parts.push_back(rest.substr(start, end - start));
      rest.remove_prefix(end);
    }
    TrackBuilder& builder = placemark_.tracks.back();
    const std::size_t rank = builder.coords++;
    std::string_view longitude, latitude, altitude;
    if (parts.size() >= 2) {
      longitude = NumberText(parts[0], 180);
      latitude = NumberText(parts[1], 90);
      if (parts.size() >= 3) altitude = NumberText(parts[2], 0);
    }
    if (latitude.empty() || longitude.empty()) {
      ++reading_.skippedPoints;
      return;
    }
    Track& track = builder.track;
    track.AddPoint(latitude, longitude, altitude,
                   rank < builder.times.size() ? builder.times[rank] : kNoTime,
                   builder.segmentStarts || track.points.empty());
    builder.segmentStarts = false;
  }

  static DocumentPoint PointOf(const Vertex& vertex) {
    DocumentPoint point;
    point.latitude = vertex.latitude;
    point.longitude = vertex.longitude;
    point.ele = vertex.altitude;
    point.positioned = true;
    return point;
  }

  void EndPlacemark() {
    Placemark& p = placemark_;
    // This program's KML puts each route's points, with their names and
    // times, beside the route's line, in order: they name its vertices.
    if (Trim(p.style) == kRoutePointStyle && p.points.size() == 1 && !routes.empty() &&
        nextRoutePoint_ < routes.back().points.size()) {
      DocumentPoint& vertex = routes.back().points[nextRoutePoint_];
      if (vertex.latitude == p.points[0].latitude && vertex.longitude == p.points[0].longitude) {
        vertex.name = p.name;
        vertex.desc = p.description;
        vertex.time = p.when;
        ++nextRoutePoint_;
        placemark_ = Placemark();
        return;
      }
    }
    for (const Vertex& vertex : p.points) {
      DocumentPoint point = PointOf(vertex);
      point.name = p.name;
      point.desc = p.description;
      point.time = p.when;
      waypoints.push_back(std::move(point));
    }
    for (std::vector<Vertex>& line : p.lines) {
      if (line.empty()) continue;
      if (p.timed) {
        // A line given a time is a way gone, not one to go: a track,
        // whose points have no times of their own.
        Track& track = NewTrack(p.name);
        for (const Vertex& vertex : line) {
          track.AddPoint(vertex.latitude, vertex.longitude, vertex.altitude, kNoTime,
                         track.points.empty());
        }
        continue;
      }
      DocumentRoute& route = routes.emplace_back();
      nextRoutePoint_ = 0;
      route.name = p.name;
      route.desc = p.description;
      route.points.reserve(line.size());
      for (const Vertex& vertex : line) route.points.push_back(PointOf(vertex));
    }
    for (TrackBuilder& builder : p.tracks) {
      if (builder.track.points.empty()) continue;
      Track& track = NewTrack(p.name);
      track.points = std::move(builder.track.points);
      track.text = std::move(builder.track.text);
    }
    placemark_ = Placemark();
  }

  Track& NewTrack(const std::string& name) {
    Track& track = tracks.emplace_back();
    track.altitudeUnit = Track::AltitudeUnit::Metres;
    track.name = CellText(name, reading_.replaced);
    return track;
  }

  GpxReading& reading_;
  std::vector<Context> contexts_;
  Field field_ = Field::None;
  std::string text_;
  Placemark placemark_;
  CoordinateStream line_;
  std::size_t nextRoutePoint_ = 0;
};

}  // namespace

GpxReading ReadKml(Workspace& ws, std::string_view content) {
  GpxReading reading;
  KmlParser parser(reading);
  const XmlOutcome outcome = parser.Parse(content);
  reading.verdict = outcome == XmlOutcome::Read      ? GpxVerdict::Read
                    : outcome == XmlOutcome::Refused ? GpxVerdict::Refused
                                                     : GpxVerdict::NotGpx;
  reading.reason = parser.Reason();
  if (reading.verdict == GpxVerdict::NotGpx) return reading;
  // Another reader of the family may have read the file already: its
  // tables stay until this one knows the file for a KML.
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.Tracks.clear();
  ws.PointExtras.clear();
  if (reading.verdict != GpxVerdict::Read) {
    reading.skippedPoints = 0;
    reading.replaced = 0;
    return reading;
  }
  ws.Tracks = std::move(parser.tracks);
  FillDocumentTables(ws, parser.waypoints, parser.routes, reading.replaced);
  reading.waypoints = parser.waypoints.size();
  reading.routes = parser.routes.size();
  return reading;
}

}  // namespace vialtrex
