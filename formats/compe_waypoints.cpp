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

// At least ten characters after the point. A value without a point gets
// one first, so "40" never turns into "4000000000".
std::string ZeroFilled(std::string text) {
  if (text.empty()) return text;
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    text += '.';
    point = text.size() - 1;
  }
  if (text.size() - point - 1 < 10) text.append(10 - (text.size() - point - 1), '0');
  return text;
}

// A cell that begins with a blank never counts as negative: the cell is
// taken untrimmed.
std::string Coordinate(std::string_view cell, const char* positive, const char* negative) {
  const bool south = !cell.empty() && cell[0] == '-';
  std::string value = ZeroFilled(std::string(south ? cell.substr(1) : cell));
  value += kDegree;
  value += south ? negative : positive;
  return value;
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
  ws.Sgw.SetCells(1, row,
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
    std::string name;
    for (int row = 1; row < rows; ++row) {
      name = Trim(ws.Sgw.Cell(3, row));
      if (name.size() < 6) name.append(6 - name.size(), '_');
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      sink.Line("W  ", name, " A ", Coordinate(ws.Sgw.Cell(4, row), "N ", "S "),
                Coordinate(ws.Sgw.Cell(5, row), "E ", "W "), "27-MAR-62 00:00:00 0.000000 ",
                Trim(ws.Sgw.Cell(6, row)));
      sink.Line("w Navaid-Green,0,0.0,65535,0,0,7,,-1.0");
    }
  });
}

}  // namespace vialtrex
