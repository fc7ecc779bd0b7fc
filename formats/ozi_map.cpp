// OziExplorer map calibration (.map): fixed lines, then lines known by
// their first field: the projection, thirty calibration points, the
// projection's setup values and the border of the map on its image.
#include "formats/ozi_map.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/output.h"
#include "core/text.h"
#include "formats/compe_imp.h"
#include "formats/map_image.h"

namespace vialtrex {

namespace {

// WriteOziMap emits this many Point lines whatever the map holds, filling the unused ones with a
// blank template. The reader doesn't depend on the number.
constexpr int kPointLines = 30;

struct ProjectionName {
  MapProjection projection;
  std::string_view name;
};
// Read in both directions: the reader looks up a projection by name, the writer a name by
// projection. The names are compared exactly, case included, so they must stay as the format
// spells them. A projection without an entry here is refused on reading and written with an empty
// name.
constexpr ProjectionName kProjections[] = {
    {MapProjection::LatLon, "Latitude/Longitude"},
    {MapProjection::Utm, "(UTM) Universal Transverse Mercator"},
    {MapProjection::Mercator, "Mercator"},
    {MapProjection::TransverseMercator, "Transverse Mercator"},
    {MapProjection::Lambert, "Lambert Conformal Conic"},
};

// Cuts at each comma and trims each piece. Even an empty line gives one empty field, so f[0] may
// be read unchecked, and "a,,b" keeps its empty middle field, so later positions don't shift. The
// views point into the line's own text, which must outlive them.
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

// Folds only A to Z, on both sides and without regard to locale; other bytes must match as they
// are.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    char s = start[i];
    if (s >= 'A' && s <= 'Z') s = static_cast<char>(s - 'A' + 'a');
    if (c != s) return false;
  }
  return true;
}

// A field past the end reads as empty, so a line cut short is treated like one with blank fields.
std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t i) {
  return i < fields.size() ? fields[i] : std::string_view();
}

// "40", "25.3856", "N": nothing when a part is missing or not a number.
std::optional<double> Angle(std::string_view degrees, std::string_view minutes,
                            std::string_view hemisphere, char negative) {
  const std::optional<double> d = NumberIn(degrees);
  const std::optional<double> m = NumberIn(minutes);
  if (!d || !m) return std::nullopt;
  // Both parts lose their sign before they are added, so the minutes enlarge the angle on either
  // side of zero: -3 and 30 give 3.5 here, and the sign returns below.
  const double value = std::fabs(*d) + std::fabs(*m) / 60;
  // A sign on the degrees and the hemisphere letter say the same thing:
  // either one makes the angle south or west.
  const std::string_view h = Trim(hemisphere);
  const bool letter = !h.empty() && (h[0] == negative || h[0] == negative + ('a' - 'A'));
  // signbit also sees the minus of a negative zero, which a test for d < 0 would miss, so "-0"
  // with 30 minutes can still mean half a degree south. A sign and a letter together don't cancel
  // out.
  return std::signbit(*d) || letter ? -value : value;
}

// Degrees and minutes to eight decimals, with the hemisphere letter apart.
struct DegreesMinutes {
  std::string degrees, minutes;
  char hemisphere;
};
// The angle is rounded once, as a whole number of hundred-millionths of a minute, and only then
// divided, so the minutes can never print as 60. 40.99999999999 rounds to 246000000000 units,
// which gives 41 degrees and 0.00000000 minutes; -3.5 gives 3, 30.00000000 and the negative
// letter.
DegreesMinutes Split(double value, char positive, char negative) {
  constexpr long long kUnits = 100000000;  // per minute
  const long long units = std::llround(std::fabs(value) * 60 * kUnits);
  const long long whole = units / (60 * kUnits);
  const long long rest = units % (60 * kUnits);
  char minutes[40];
  std::snprintf(minutes, sizeof minutes, "%lld.%08lld", rest / kUnits, rest % kUnits);
  // A negative value so small that it rounds to zero units takes the positive letter.
  return {DecimalText(whole), minutes, value < 0 && units > 0 ? negative : positive};
}

std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// Only the start of the first line counts, so any version number after it is accepted.
bool IsOziMap(std::string_view first, std::string_view) {
  return StartsWithNoCase(Trim(first), "OziExplorer Map Data File");
}

// Takes the title, image and datum by position and the rest by the key that opens each line. The
// result carries either a refusal or a calibration, never both; what is read but not kept is
// counted in passedOver.
CalibrationRead ReadOziMapLines(const std::vector<std::string_view>& lines) {
  CalibrationRead read;
  Calibration map;
  // A file too short for these lines isn't refused here: the fields stay empty, and the missing
  // projection line refuses it at the end.
  if (lines.size() > 1) map.title = std::string(Trim(lines[1]));
  if (lines.size() > 2) map.image = std::string(Trim(lines[2]));
  // The datum's name ends at the first comma, so "WGS 84,WGS 84, 0.0000" gives "WGS 84".
  if (lines.size() > 4) map.datum = std::string(Trim(lines[4].substr(0, lines[4].find(','))));
  bool projectionSeen = false;
  for (std::size_t i = 5; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::vector<std::string_view> f = Fields(line);
    const std::string_view key = f[0];
    if (StartsWithNoCase(key, "Map Projection")) {
      projectionSeen = true;
      const std::string_view name = FieldAt(f, 1);
      bool known = false;
      for (const ProjectionName& entry : kProjections) {
        if (Trim(name) == entry.name) {
          map.projection = entry.projection;
          known = true;
        }
      }
      if (!known) {
        read.refusal = "el mapa está en la proyección «" + std::string(name) +
                       "», que CompeGPS no recibe de esta conversión";
        return read;
      }
      // Field 3 is the value after PolyCal. That setting isn't kept, so a Yes is only counted.
      if (StartsWithNoCase(FieldAt(f, 3), "Yes")) ++map.passedOver;
    } else if (StartsWithNoCase(key, "Point") && key.size() > 5) {
      // A point without a pixel position is an unused slot of the template, so it is skipped
      // without being counted.
      if (FieldAt(f, 2).empty() || FieldAt(f, 3).empty()) continue;
      CalibrationPoint point;
      // The pixel position stays as text, so that it is written back digit for digit; the numbers
      // parsed below only check it.
      point.x = std::string(FieldAt(f, 2));
      point.y = std::string(FieldAt(f, 3));
      if (!NumberIn(point.x) || !NumberIn(point.y)) continue;
      const std::optional<double> lat = Angle(FieldAt(f, 6), FieldAt(f, 7), FieldAt(f, 8), 'S');
      const std::optional<double> lon = Angle(FieldAt(f, 9), FieldAt(f, 10), FieldAt(f, 11), 'W');
      const std::optional<double> east = NumberIn(FieldAt(f, 14));
      const std::optional<double> north = NumberIn(FieldAt(f, 15));
      // Degrees win when a point has both kinds of position. The grid is tried only if they are
      // missing, unreadable or out of range, and a point with neither is dropped.
      if (lat && lon && IsPlace(*lat, *lon)) {
        point.latitude = *lat;
        point.longitude = *lon;
      } else if (east && north && IsGridPosition(*east, *north)) {
        point.grid = true;
        point.zone = std::string(FieldAt(f, 13));
        // "30" or "30T": the number is the zone; the hemisphere is apart.
        while (!point.zone.empty() && (point.zone.back() < '0' || point.zone.back() > '9')) {
          point.zone.pop_back();
        }
        point.easting = *east;
        point.northing = *north;
        const std::string_view h = FieldAt(f, 16);
        // A missing or unknown letter counts as north.
        point.north = !(h == "S" || h == "s");
      } else {
        continue;
      }
      map.points.push_back(std::move(point));
    } else if (StartsWithNoCase(key, "Projection Setup")) {
      ProjectionSetup& s = map.setup;
      s.latOrigin = FieldAt(f, 1);
      s.lonOrigin = FieldAt(f, 2);
      s.scale = FieldAt(f, 3);
      s.falseEasting = FieldAt(f, 4);
      s.falseNorthing = FieldAt(f, 5);
      s.lat1 = FieldAt(f, 6);
      s.lat2 = FieldAt(f, 7);
    } else if (StartsWithNoCase(key, "Magnetic Variation")) {
      // Blank or unreadable values count as zero, so the empty variation that WriteOziMap writes
      // adds nothing to the count.
      if (NumberIn(FieldAt(f, 1)).value_or(0) != 0 || NumberIn(FieldAt(f, 2)).value_or(0) != 0) {
        ++map.passedOver;
      }
    } else if (StartsWithNoCase(key, "MF") || StartsWithNoCase(key, "MC") ||
               StartsWithNoCase(key, "MOP")) {
      // Map features and comments, and where the map opens.
      if (!StartsWithNoCase(key, "MOP") || NumberIn(FieldAt(f, 2)).value_or(0) != 0 ||
          NumberIn(FieldAt(f, 3)).value_or(0) != 0) {
        // Each MF or MC line counts, but an MOP line only when it gives a position other than 0,0,
        // which is what WriteOziMap puts there.
        ++map.passedOver;
      }
    } else if (key == "MMPXY") {
      // The corner's own number in field 1 is ignored: corners keep the order of their lines.
      if (!NumberIn(FieldAt(f, 2)) || !NumberIn(FieldAt(f, 3))) continue;
      map.border.push_back({std::string(FieldAt(f, 2)), std::string(FieldAt(f, 3))});
    } else if (key == "IWH") {
      map.width = FieldAt(f, 2);
      map.height = FieldAt(f, 3);
    }
  }
  if (!projectionSeen) {
    read.refusal = "no tiene la línea «Map Projection»";
    return read;
  }
  if (map.points.empty()) {
    read.refusal = "no tiene ningún punto de calibración legible";
    return read;
  }
  // Set only after both refusals are ruled out, so a calibration handed back has a known
  // projection and at least one point.
  read.calibration = std::move(map);
  return read;
}

// Runs the whole reader and keeps only the reason, so this answer can't disagree with what a real
// read would give.
std::string OziMapRefusal(const Workspace& ws) { return ReadOziMapLines(ws.FileLines).refusal; }

void WriteOziMap(Workspace& ws, const PathParts& source, const Calibration& map) {
  // The border in degrees and the scale are optional extras: without them the file is still
  // written, just without its MMPLL and MM1B lines. The scale needs the border, so it is absent
  // whenever the border is.
  const std::optional<std::vector<Degrees>> border = BorderDegrees(map);
  const std::optional<double> scale =
      border ? MetresPerPixel(map, *border) : std::optional<double>();
  std::string_view projectionName;
  for (const ProjectionName& entry : kProjections) {
    if (entry.projection == map.projection) projectionName = entry.name;
  }
  WriteDocumentOutput(ws, source, "Ozi", ".map", [&](LineSink& sink) {
    // The order of these first lines matters, as ReadOziMapLines finds the title, image and datum
    // by counting lines.
    sink.Line("OziExplorer Map Data File Version 2.2");
    sink.Line(map.title);
    sink.Line(map.image);
    sink.Line("1 ,Map Code,");
    sink.Line(map.datum, ",WGS 84,   0.0000,   0.0000,WGS 84");
    sink.Line("Reserved 1");
    sink.Line("Reserved 2");
    sink.Line("Magnetic Variation,,,E");
    sink.Line("Map Projection,", projectionName, ",PolyCal,No,AutoCalOnly,No,BSBUseWPX,No");
    for (int i = 0; i < kPointLines; ++i) {
      char number[8];
      std::snprintf(number, sizeof number, "%02d", i + 1);
      sink.Append("Point");
      sink.Append(number);
      // The template leaves the pixel fields blank, which is how the reader knows an unused slot.
      if (static_cast<std::size_t>(i) >= map.points.size()) {
        sink.Line(
            ",xy,     ,     ,in, deg,    ,        ,N,    ,        ,W, grid,   ,           ,"
            "           ,N");
        continue;
      }
      const CalibrationPoint& point = map.points[static_cast<std::size_t>(i)];
      sink.Append(",xy,");
      sink.Append(point.x);
      sink.Append(",");
      sink.Append(point.y);
      sink.Append(",in, deg,");
      // Only one kind of position is filled in. With the degree fields blank, a reader that
      // prefers degrees, as the one above does, falls through to the grid.
      if (point.grid) {
        sink.Line("    ,        ,N,    ,        ,W, grid,", point.zone, ",",
                  ShortestText(point.easting), ",", ShortestText(point.northing), ",",
                  point.north ? "N" : "S");
        continue;
      }
      const DegreesMinutes lat = Split(point.latitude, 'N', 'S');
      const DegreesMinutes lon = Split(point.longitude, 'E', 'W');
      sink.Line(lat.degrees, ",", lat.minutes, ",", std::string_view(&lat.hemisphere, 1), ",",
                lon.degrees, ",", lon.minutes, ",", std::string_view(&lon.hemisphere, 1),
                ", grid,   ,           ,           ,N");
    }
    const ProjectionSetup& s = map.setup;
    // The seven values go out in the order the reader takes them, as the texts they were read as.
    sink.Line("Projection Setup,", s.latOrigin, ",", s.lonOrigin, ",", s.scale, ",", s.falseEasting,
              ",", s.falseNorthing, ",", s.lat1, ",", s.lat2, ",,,");
    sink.Line("Map Feature = MF ; Map Comment = MC     These follow if they exist");
    sink.Line("Track File = TF      These follow if they exist");
    sink.Line("Moving Map Parameters = MM?    These follow if they exist");
    if (!map.border.empty()) {
      sink.Line("MM0,Yes");
      sink.Line("MMPNUM,", DecimalText(static_cast<long long>(map.border.size())));
      for (std::size_t i = 0; i < map.border.size(); ++i) {
        sink.Line("MMPXY,", DecimalText(static_cast<long long>(i + 1)), ",", map.border[i].x, ",",
                  map.border[i].y);
      }
      if (border) {
        for (std::size_t i = 0; i < border->size(); ++i) {
          // Longitude comes before latitude here, the reverse of the Point lines.
          sink.Line("MMPLL,", DecimalText(static_cast<long long>(i + 1)), ",",
                    Fixed((*border)[i].longitude, 8), ",", Fixed((*border)[i].latitude, 8));
        }
      }
      if (scale) sink.Line("MM1B,", Fixed(*scale, 6));
    } else {
      sink.Line("MM0,No");
    }
    sink.Line("MOP,Map Open Position,0,0");
    // Half a size is of no use, so the line is left out unless both values are known.
    if (!map.width.empty() && !map.height.empty()) {
      sink.Line("IWH,Map Image Width/Height,", map.width, ",", map.height);
    }
  });
}

void WriteOziMapFromCompe(Workspace& ws, const PathParts& source) {
  CalibrationRead read = ReadCompeImpLines(ws.FileLines);
  // Nothing is written or copied when the loaded map can't be read.
  if (!read.calibration) return;
  Calibration& map = *read.calibration;
  // The copy comes before the calibration is written, because it returns the name to put in it:
  // the file's actual spelling in the folder, or the bare name when no image is found.
  map.image = CopyMapImage(ws, source, "Ozi", map.image, /*forCompe=*/false);
  // A CompeGPS map has no title: the file's own name stands for it.
  if (map.title.empty()) map.title = source.name.substr(0, source.name.rfind('.'));
  WriteOziMap(ws, source, map);
  if (map.passedOver > 0) {
    ws.Warnings.push_back({Warning::Kind::MapPassedOver, ws.CurrentFile, map.passedOver, {}});
  }
}

}  // namespace vialtrex
