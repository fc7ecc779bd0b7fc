#include "formats/compe_point.h"

#include <array>

#include "core/text.h"
#include "formats/compe_track.h"
#include "formats/coordinates.h"

namespace vialtrex {

namespace {

// The name with every "_" turned into a blank, into `name`.
std::string_view UnderscoresToBlanks(std::string_view rawName, char* name) {
  for (std::size_t i = 0; i < rawName.size(); ++i) name[i] = rawName[i] == '_' ? ' ' : rawName[i];
  return {name, rawName.size()};
}

// "W  ACONCA 19H 405124 6386692 27-MAR-62 ...": the name runs from after
// the "W" up to the first zone that an easting and a northing follow, so
// that a name with blanks in it is read whole.
bool ReadUtmPointLine(Workspace& ws, std::string_view line, std::string_view route, int row,
                      const Ellipsoid& ellipsoid) {
  std::array<std::string_view, 24> words;
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size() && count < words.size();) {
    while (at < line.size() && static_cast<unsigned char>(line[at]) <= 32) ++at;
    std::size_t end = at;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
    if (end > at) words[count++] = line.substr(at, end - at);
    at = end;
  }
  for (std::size_t i = 1; i + 2 < count; ++i) {
    const std::optional<UtmPosition> position = ParseUtm(words[i], words[i + 1], words[i + 2]);
    if (!position) continue;
    const std::size_t nameBegin = static_cast<std::size_t>(words[0].end() - line.begin());
    const std::size_t nameEnd = static_cast<std::size_t>(words[i].begin() - line.begin());
    char name[kLineWidth];
    const Degrees degrees = UtmToDegrees(*position, ellipsoid);
    ws.Points.GrowFor(row);
    ws.Points.SetCells(
        1, row,
        {route, DecimalText(row),
         UnderscoresToBlanks(Trim(line.substr(nameBegin, nameEnd - nameBegin)), name),
         DegreesText(degrees.latitude), DegreesText(degrees.longitude)});
    return true;
  }
  return false;
}

// The hemisphere letter after the degree mark carries the sign; the text
// is taken from its start up to the first mark. `value` has room for a
// sign and a whole line.
std::string_view TakeCoordinate(std::string_view& rest, char negativeLetter, char* value) {
  const long mark = static_cast<long>(Position(kDegree, rest));
  const bool negative = Piece(rest, mark + 1, 1) == std::string_view(&negativeLetter, 1);
  const std::string_view digits = Trim(Piece(rest, 1, mark - 1));
  std::size_t size = 0;
  if (negative) value[size++] = '-';
  size += digits.copy(value + size, digits.size());
  rest = Piece(rest, mark + 3, static_cast<long>(rest.size()));
  return {value, size};
}

}  // namespace

void ReadCompePointLine(Workspace& ws, std::string_view line, std::string_view route, int row,
                        const Ellipsoid* grid) {
  if (grid != nullptr && ReadUtmPointLine(ws, line, route, row, *grid)) return;

  // The line is at most a line width long, and so is every piece of it.
  char name[kLineWidth];
  char latitudeBytes[kLineWidth + 1];
  char longitudeBytes[kLineWidth + 1];

  const long a = static_cast<long>(Position(" A ", line));
  const std::string_view rawName = Trim(Piece(line, 4, a - 4)).substr(0, kLineWidth);
  std::string_view rest = Piece(line, a + 3, static_cast<long>(line.size()));
  const std::string_view latitude = TakeCoordinate(rest, 'S', latitudeBytes);
  const std::string_view longitude = TakeCoordinate(rest, 'W', longitudeBytes);
  CheckCoordinates(ws, latitude, longitude);

  ws.Points.GrowFor(row);
  ws.Points.SetCells(
      1, row, {route, DecimalText(row), UnderscoresToBlanks(rawName, name), latitude, longitude});
}

bool IsUtmLine(std::string_view second) {
  if (second.empty() || second[0] != 'U') return false;
  const std::string_view rest = Trim(second.substr(1));
  return !rest.empty() && rest[0] == '0' &&
         (rest.size() == 1 || static_cast<unsigned char>(rest[1]) <= 32);
}

std::string_view CompeDatum(std::string_view line) { return Piece(line, 4, 197); }

std::string UnsupportedUtmDatum(std::string_view first, std::string_view second) {
  if (!IsUtmLine(Trim(second))) return {};
  const std::string line = FixWidth(Trim(first));
  const std::string_view datum = Trim(CompeDatum(line));
  if (EllipsoidOfDatum(datum)) return {};
  return std::string(datum);
}

void AppendDateTimeAltitude(LineSink& sink, const Workspace& ws, int row) {
  if (static_cast<std::size_t>(row) >= ws.PointExtras.size()) {
    sink.Append(kFixedDateTimeAltitude);
    return;
  }
  const PointExtra& extra = ws.PointExtras[static_cast<std::size_t>(row)];
  AppendTime(sink, extra.time);
  sink.Append(1, ' ');
  if (extra.altitude.empty()) {
    sink.Append("-9999.0");
  } else {
    sink.Append(extra.altitude);
    if (extra.altitude.find('.') == std::string::npos) sink.Append(".0");
  }
}

}  // namespace vialtrex
