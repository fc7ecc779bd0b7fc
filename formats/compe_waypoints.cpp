// CompeGPS waypoint file (.wpt): a datum line, a "U" line, then a point
// line and a fixed second line for every waypoint.
#include <string>

#include "core/output.h"
#include "core/text.h"
#include "formats/compe_point.h"
#include "formats/formats.h"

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

// A cell that begins with a blank never counts as negative: the cell is
// taken untrimmed. The value gets at least ten characters after its point;
// one without a point gets one first, so "40" never turns into
// "4000000000".
void AppendCoordinate(LineSink& sink, std::string_view cell, const char* positive,
                      const char* negative) {
  const bool south = !cell.empty() && cell[0] == '-';
  const std::string_view value = south ? cell.substr(1) : cell;
  if (!value.empty()) {
    sink.Append(value);
    std::size_t point = 0;
    while (point < value.size() && value[point] != '.') ++point;
    std::size_t decimals = 0;
    if (point == value.size()) {
      sink.Append(1, '.');
    } else {
      decimals = value.size() - point - 1;
    }
    if (decimals < 10) sink.Append(10 - decimals, '0');
  }
  sink.Append(kDegree);
  sink.Append(south ? negative : positive);
}

// Blanks of the name are written as "_", and a short name is filled up
// with "_" to six characters.
void AppendName(LineSink& sink, std::string_view name) {
  char* at = sink.Extend(name.size());
  for (const char c : name) *at++ = c == ' ' ? '_' : c;
  if (name.size() < 6) sink.Append(6 - name.size(), '_');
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

  ws.Sgw.GrowFor(row);
  ws.Sgw.SetCells(
      1, row,
      {route, DecimalText(row), std::string_view(name, rawName.size()), latitude, longitude});
}

void ReadCompeWaypoints(Workspace& ws) {
  ws.Sgr.SetRowCount(2);
  ws.Sgw.SetRowCount(2);
  int next = 1;

  LineBuffer buffer;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    const std::string_view line = buffer.Fix(Trim(ws.FileLines[i]));
    if (i == 0) {
      // The datum sits at a fixed place after "G" and two blanks; the
      // padding stays with it.
      ws.EditDatum = Piece(line, 4, 197);
    } else if (i >= 2 && line[0] == 'W') {
      ReadCompePointLine(ws, line, "W", next);
      ++next;
    }
  }

  WriteOziWaypoints(ws);
}

void WriteCompeWaypoints(Workspace& ws) {
  WriteWaypointOutput(ws, "Compe", [&](LineSink& sink) {
    sink.Line("G  ", Trim(ws.EditDatum));
    sink.Line("U  1");
    const int rows = ws.Sgw.RowCount();
    for (int row = 1; row < rows; ++row) {
      sink.Append("W  ");
      AppendName(sink, Trim(ws.Sgw.Cell(3, row)));
      sink.Append(" A ");
      AppendCoordinate(sink, ws.Sgw.Cell(4, row), "N ", "S ");
      AppendCoordinate(sink, ws.Sgw.Cell(5, row), "E ", "W ");
      sink.Append("27-MAR-62 00:00:00 0.000000 ");
      sink.Append(Trim(ws.Sgw.Cell(6, row)));
      sink.EndLine();
      sink.Line("w Navaid-Green,0,0.0,65535,0,0,7,,-1.0");
    }
  });
}

}  // namespace vialtrex
