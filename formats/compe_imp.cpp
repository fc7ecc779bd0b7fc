// CompeGPS map calibration (.imp): "key=value" lines in sections; the
// points tie a pixel to degrees ("A") or to a UTM zone, easting and
// northing.
#include "formats/compe_imp.h"

#include "core/output.h"
#include "core/text.h"
#include "formats/map_image.h"
#include "formats/ozi_map.h"

namespace vialtrex {

namespace {

// The id and the name are written side by side in the "Projection=" line, but a reader's match
// goes by the name alone, letter for letter.
struct ProjectionName {
  MapProjection projection;
  std::string_view id;
  std::string_view name;
};
// UTM has to stay first: WriteCompeImp falls back on entry 0 for a projection that has no entry
// here.
constexpr ProjectionName kProjections[] = {
    {MapProjection::Utm, "0", "UTM"},
    {MapProjection::LatLon, "1", "Latitude/Longitude"},
    {MapProjection::Mercator, "2", "Mercator"},
    {MapProjection::TransverseMercator, "3", "Transverse Mercator"},
    {MapProjection::Lambert, "4", "Lambert Conformal Conic"},
};

// Splits at each comma and keeps empty fields, so that positions hold: "0,UTM,30,N," gives five
// fields, the last one empty, and an empty line gives one empty field. The fields are views into
// the caller's text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t comma = line.find(',');
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return fields;
}

// A field past the end reads like an empty one, so callers can ask for any position of a short
// line.
std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t i) {
  return i < fields.size() ? fields[i] : std::string_view();
}

// The letter and then digits alone: "P0" and "M12" pass, while "P" and "Projection" do not.
bool IsNumbered(std::string_view key, char letter) {
  if (key.size() < 2 || key[0] != letter) return false;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The setup values in the order both programs list them: the origin's
// latitude and longitude, then the scale (Lambert: the two standard
// parallels), then the false easting and northing.
std::vector<std::string_view> SetupFields(MapProjection projection, const ProjectionSetup& s) {
  if (projection == MapProjection::Lambert) {
    return {s.latOrigin, s.lonOrigin, s.lat1, s.lat2, s.falseEasting, s.falseNorthing};
  }
  return {s.latOrigin, s.lonOrigin, s.scale, s.falseEasting, s.falseNorthing};
}

// "A,lon,lat" in degrees, or "30T,easting,northing".
std::string PositionText(const CalibrationPoint& point, const Ellipsoid& ellipsoid) {
  if (!point.grid) return "A," + DegreesText(point.longitude) + "," + DegreesText(point.latitude);
  std::string zone = point.zone;
  const std::optional<double> number = NumberIn(zone);
  // A zone outside 1 to 60 is not converted and goes out as it stands, without a band letter.
  if (number && *number >= 1 && *number <= 60) {
    const Degrees degrees = UtmToDegrees(
        {static_cast<int>(*number), point.north, point.easting, point.northing}, ellipsoid);
    zone.push_back(LatitudeBand(degrees.latitude));
  }
  return zone + "," + ShortestText(point.easting) + "," + ShortestText(point.northing);
}

}  // namespace

bool IsCompeImp(std::string_view first, std::string_view) {
  return Trim(first).starts_with("CompeGPS MAP File");
}

// Gives either a calibration or a refusal in `read`. Keys are taken wherever they stand, whatever
// section they are in; a point or border corner that cannot be read is dropped without a count.
CalibrationRead ReadCompeImpLines(const std::vector<std::string_view>& lines) {
  CalibrationRead read;
  Calibration map;
  bool projectionSeen = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    const std::size_t equals = line.find('=');
    // Section headings such as "<Header>" and blank lines end here.
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    // Cut at the first "=" only, so an image name may hold further ones.
    const std::string_view value = Trim(line.substr(equals + 1));
    const std::vector<std::string_view> f = Fields(value);
    if (key == "Projection") {
      projectionSeen = true;
      const std::string_view name = FieldAt(f, 1);
      const ProjectionName* known = nullptr;
      for (const ProjectionName& entry : kProjections) {
        if (name == entry.name) known = &entry;
      }
      // An unknown or missing name ends the reading at once, whatever points follow.
      if (known == nullptr) {
        read.refusal = "el mapa está en la proyección «" + std::string(name) +
                       "», que OziExplorer no recibe de esta conversión";
        return read;
      }
      map.projection = known->projection;
      if (map.projection == MapProjection::Utm) {
        const std::optional<double> zone = NumberIn(FieldAt(f, 2));
        // A zone that is no number from 1 to 60 leaves the map's zone as it was.
        if (zone && *zone >= 1 && *zone <= 60) map.utmZone = static_cast<int>(*zone);
        // Anything but "S" counts as north, a missing field too.
        map.utmNorth = FieldAt(f, 3) != "S" && FieldAt(f, 3) != "s";
      } else if (map.projection != MapProjection::LatLon) {
        ProjectionSetup& s = map.setup;
        s.latOrigin = FieldAt(f, 2);
        s.lonOrigin = FieldAt(f, 3);
        // Two parallels in place of one scale move the false easting from field 5 to 6 and the
        // false northing from 6 to 7.
        if (map.projection == MapProjection::Lambert) {
          s.lat1 = FieldAt(f, 4);
          s.lat2 = FieldAt(f, 5);
          s.falseEasting = FieldAt(f, 6);
          s.falseNorthing = FieldAt(f, 7);
        } else {
          s.scale = FieldAt(f, 4);
          s.falseEasting = FieldAt(f, 5);
          s.falseNorthing = FieldAt(f, 6);
        }
      }
    } else if (key == "Datum") {
      map.datum = value;
    } else if (key == "Bitmap") {
      map.image = value;
    } else if (key == "BitmapWidth") {
      map.width = value;
    } else if (key == "BitmapHeight") {
      map.height = value;
    } else if (IsNumbered(key, 'P')) {
      CalibrationPoint point;
      point.x = FieldAt(f, 0);
      point.y = FieldAt(f, 1);
      // The pixel is only tested as a number; the point keeps the text itself, which the writer
      // puts out unchanged.
      if (!NumberIn(point.x) || !NumberIn(point.y)) continue;
      const std::string_view zone = FieldAt(f, 2);
      const std::optional<double> a = NumberIn(FieldAt(f, 3));
      const std::optional<double> b = NumberIn(FieldAt(f, 4));
      if (!a || !b) continue;
      // Longitude comes first: "P0=0,0,A,-3.7,40.4" is latitude 40.4, longitude -3.7.
      if (zone == "A" || zone == "a") {
        point.longitude = *a;
        point.latitude = *b;
        if (!IsPlace(point.latitude, point.longitude)) continue;
      } else {
        if (!IsGridPosition(*a, *b)) continue;
        point.grid = true;
        std::string_view digits = zone;
        // Drops what follows the last digit: "30T" leaves "30", and the "T" is looked at below.
        while (!digits.empty() && (digits.back() < '0' || digits.back() > '9')) {
          digits.remove_suffix(1);
        }
        point.zone = digits;
        if (digits.size() < zone.size()) {
          char band = zone.back();
          if (band >= 'a' && band <= 'z') band = static_cast<char>(band - 'a' + 'A');
          // Bands from N upwards lie north of the equator. An "S" here is such a band, so "30S" is
          // north, unlike the "S" of the projection line.
          point.north = band >= 'N';
        } else {
          // Without a band letter the projection line decides, so it has to come before the points
          // to count.
          point.north = map.utmNorth;
        }
        point.easting = *a;
        point.northing = *b;
      }
      // Points keep the order of their lines; the number in the key is not used.
      map.points.push_back(std::move(point));
    } else if (IsNumbered(key, 'M')) {
      if (!NumberIn(FieldAt(f, 0)) || !NumberIn(FieldAt(f, 1))) continue;
      map.border.push_back({std::string(FieldAt(f, 0)), std::string(FieldAt(f, 1))});
    }
  }
  if (!projectionSeen) {
    read.refusal = "no tiene la línea «Projection=»";
    return read;
  }
  if (map.points.empty()) {
    read.refusal = "no tiene ningún punto de calibración legible";
    return read;
  }
  read.calibration = std::move(map);
  return read;
}

// Runs the whole reader and keeps only its refusal, so that the test and the reading cannot
// disagree.
std::string CompeImpRefusal(const Workspace& ws) { return ReadCompeImpLines(ws.FileLines).refusal; }

void WriteCompeImp(Workspace& ws, const PathParts& source, const Calibration& map) {
  const ProjectionName* projection = &kProjections[0];
  for (const ProjectionName& entry : kProjections) {
    if (entry.projection == map.projection) projection = &entry;
  }
  // Plain names rather than a structured binding: clang 14 cannot capture
  // one in the lambda below.
  const std::pair<int, bool> utmZone = UtmZoneOf(map);
  const int zone = utmZone.first;
  const bool north = utmZone.second;
  // The band letter of a grid point needs its latitude; an unknown datum
  // is near enough to WGS 84 for that.
  const Ellipsoid ellipsoid = EllipsoidOfDatum(map.datum).value_or(*EllipsoidOfDatum("WGS 84"));
  bool allDegrees = true;
  // One grid point is enough to make this false.
  for (const CalibrationPoint& point : map.points) allDegrees = allDegrees && !point.grid;
  WriteDocumentOutput(ws, source, "Compe", ".imp", [&](LineSink& sink) {
    sink.Line("CompeGPS MAP File");
    sink.Line("<Header>");
    sink.Line("Version=2");
    sink.Line("VerCompeGPS=6.7");
    sink.Append("Projection=");
    sink.Append(projection->id);
    sink.Append(",");
    sink.Append(projection->name);
    sink.Append(",");
    if (map.projection == MapProjection::Utm) {
      sink.Append(DecimalText(zone));
      sink.Append(north ? ",N," : ",S,");
    } else if (map.projection != MapProjection::LatLon) {
      const std::vector<std::string_view> setup = SetupFields(map.projection, map.setup);
      // With no setup value at all the line ends after the name. With one, the empty ones still
      // get their comma, so each stays in its place: a Mercator map with only a longitude of -3
      // gives "Projection=2,Mercator,,-3,,,,".
      bool any = false;
      for (const std::string_view value : setup) any = any || !value.empty();
      if (any) {
        for (const std::string_view value : setup) {
          sink.Append(value);
          sink.Append(",");
        }
      }
    }
    sink.EndLine();
    sink.Line(allDegrees ? "Coordinates=1" : "Coordinates=0");
    sink.Line("Datum=", map.datum);
    sink.Line("</Header>");
    sink.Line("<Map>");
    sink.Line("Bitmap=", map.image);
    sink.Line("BitsPerPixel=0");
    if (!map.width.empty()) sink.Line("BitmapWidth=", map.width);
    if (!map.height.empty()) sink.Line("BitmapHeight=", map.height);
    sink.Line("Type=10");
    sink.Line("</Map>");
    sink.Line("<Calibration>");
    for (std::size_t i = 0; i < map.points.size(); ++i) {
      const CalibrationPoint& point = map.points[i];
      sink.Append("P");
      // Numbered afresh from 0, without gaps.
      sink.Append(DecimalText(static_cast<long long>(i)));
      sink.Line("=", point.x, ",", point.y, ",", PositionText(point, ellipsoid));
    }
    sink.Line("</Calibration>");
    if (!map.border.empty()) {
      sink.Line("<MainPolygonBitmap>");
      for (std::size_t i = 0; i < map.border.size(); ++i) {
        sink.Line("M", DecimalText(static_cast<long long>(i)), "=", map.border[i].x, ",",
                  map.border[i].y);
      }
      sink.Line("</MainPolygonBitmap>");
    }
  });
}

void WriteCompeImpFromOzi(Workspace& ws, const PathParts& source) {
  CalibrationRead read = ReadOziMapLines(ws.FileLines);
  // An unreadable map writes nothing and adds no warning here.
  if (!read.calibration) return;
  Calibration& map = *read.calibration;
  // The .imp has no title: one that is more than the image's name is lost.
  const std::string_view image = BareName(map.image);
  // "mapa" for "mapa.png" loses nothing. The comparison must come before the next line replaces
  // map.image, which `image` may still point into.
  if (!map.title.empty() && map.title != image.substr(0, image.rfind('.'))) ++map.passedOver;
  map.image = CopyMapImage(ws, source, "Compe", map.image, /*forCompe=*/true);
  WriteCompeImp(ws, source, map);
  // The count covers what the reader passed over plus the lost title, in one warning.
  if (map.passedOver > 0) {
    ws.Warnings.push_back({Warning::Kind::MapPassedOver, ws.CurrentFile, map.passedOver, {}});
  }
}

}  // namespace vialtrex
