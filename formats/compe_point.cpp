#include "formats/compe_point.h"

#include "core/text.h"

namespace vialtrex {

namespace {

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

void ReadCompePointLine(Workspace& ws, std::string_view line, std::string_view route, int row) {
  // The line is at most a line width long, and so is every piece of it.
  char name[kLineWidth];
  char latitudeBytes[kLineWidth + 1];
  char longitudeBytes[kLineWidth + 1];

  const long a = static_cast<long>(Position(" A ", line));
  const std::string_view rawName = Trim(Piece(line, 4, a - 4)).substr(0, kLineWidth);
  for (std::size_t i = 0; i < rawName.size(); ++i) name[i] = rawName[i] == '_' ? ' ' : rawName[i];
  std::string_view rest = Piece(line, a + 3, static_cast<long>(line.size()));
  const std::string_view latitude = TakeCoordinate(rest, 'S', latitudeBytes);
  const std::string_view longitude = TakeCoordinate(rest, 'W', longitudeBytes);

  ws.Points.GrowFor(row);
  ws.Points.SetCells(
      1, row,
      {route, DecimalText(row), std::string_view(name, rawName.size()), latitude, longitude});
}

}  // namespace vialtrex
