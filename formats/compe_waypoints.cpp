// CompeGPS waypoint file (.wpt): a datum line, a "U" line, then a point
// line and a fixed second line for every waypoint.
#include "formats/compe_waypoints.h"

#include <string>

#include "core/output.h"
#include "core/speed/rows_on_cores.h"
#include "core/text.h"
#include "formats/compe_point.h"
#include "formats/point_values.h"

namespace vialtrex {

namespace {

// Trimmed first, as the route writer does: OziExplorer's fixed-width
// records put blanks before the coordinates, and "  -5.2669" must come out
// as 5.2669...ºW, not as a blank-filled eastern value that other programs
// place at 0,0. The value gets at least ten characters after its point;
// one without a point gets one first, so "40" never turns into
// "4000000000".
void AppendCoordinate(LineSink& sink, std::string_view cell, const char* positive,
                      const char* negative) {
  cell = Trim(cell);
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

bool IsCompeWaypoints(std::string_view first, std::string_view second) {
  if (Piece(Trim(first), 1, 1) == "G" && Piece(Trim(second), 1, 1) == "U") return true;
  // Some programs leave the datum lines out; point lines say what it is.
  const std::string_view next = Piece(Trim(second), 1, 1);
  return IsCompePointLine(first) && (next.empty() || next == "W" || next == "w");
}

void ReadCompeWaypoints(Workspace& ws) {
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.PointExtras.clear();
  int next = 1;
  std::optional<Ellipsoid> grid;
  bool datumLines = true;

  // Blank lines say nothing anywhere; the lines are counted without them.
  LineBuffer buffer;
  std::size_t index = 0;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    const std::string_view trimmed = Trim(ws.FileLines[i]);
    if (trimmed.empty()) continue;
    const std::string_view line = buffer.Fix(trimmed);
    if (index == 0 && line[0] != 'G' && IsCompePointLine(trimmed)) {
      // No datum lines: the points are degrees, and WGS 84 is what a
      // program leaving them out means.
      datumLines = false;
      ws.DatumText = "WGS 84";
      ws.Warnings.push_back({Warning::Kind::NoDatumLines, ws.CurrentFile, 0, {}});
    }
    if (datumLines && index == 0) {
      // The datum sits at a fixed place after "G" and two blanks; the
      // padding stays with it.
      ws.DatumText = CompeDatum(line);
    } else if (datumLines && index == 1) {
      // "U  0": the points are in UTM on the datum's ellipsoid.
      if (IsUtmLine(line)) grid = EllipsoidOfDatum(ws.DatumText);
    } else if (line[0] == 'W') {
      ReadCompePointLine(ws, line, "W", next, grid ? &*grid : nullptr);
      ++next;
    }
    ++index;
  }
  NameUnnamedPoints(ws);
}

void WriteCompeWaypoints(Workspace& ws, const PathParts& source) {
  WriteWaypointOutput(ws, source, "Compe", [&](LineSink& sink) {
    sink.Line("G  ", Trim(ws.DatumText));
    sink.Line("U  1");
    FormatRows(sink, 1, ws.Points.RowCount(), [&](int row, LineSink& lines) {
      lines.Append("W  ");
      AppendName(lines, Trim(ws.Points.Cell(3, row)));
      lines.Append(" A ");
      AppendCoordinate(lines, ws.Points.Cell(4, row), "N ", "S ");
      AppendCoordinate(lines, ws.Points.Cell(5, row), "E ", "W ");
      AppendDateTimeAltitude(lines, ws, row);
      lines.Append(1, ' ');
      lines.Append(Trim(ws.Points.Cell(6, row)));
      lines.EndLine();
      lines.Line("w Navaid-Green,0,0.0,65535,0,0,7,,-1.0");
    });
  });
}

}  // namespace vialtrex
