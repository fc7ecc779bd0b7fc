// OziExplorer waypoint file (.wpt): four header lines, then one
// comma-separated record per waypoint.
#include <array>

#include "core/output.h"
#include "core/text.h"
#include "formats/formats.h"

namespace vialtrex {

void ReadOziWaypoints(Workspace& ws) {
  ws.Sgr.SetRowCount(2);
  ws.Sgw.SetRowCount(2);
  int next = 1;

  std::string line;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    line = FixWidth(ws.FileLines[i]);
    if (i == 0) {
      ws.EditVersion = Trim(line);
    } else if (i == 1) {
      ws.EditDatum = Trim(line);
    } else if (i >= 4) {
      // Every line from here on is a record, a blank one too. Fields keep
      // their blanks; the one that ends the line keeps the padding.
      std::array<std::string_view, 16> field;
      std::string_view rest = line;
      for (auto& f : field) f = NextField(rest);
      ws.Sgw.GrowFor(next);
      ws.Sgw.SetCell(1, next, "W");
      ws.Sgw.SetCell(2, next, field[0]);
      ws.Sgw.SetCell(3, next, field[1]);
      ws.Sgw.SetCell(4, next, field[2]);
      ws.Sgw.SetCell(5, next, field[3]);
      ws.Sgw.SetCell(6, next, field[10]);
      ++next;
    }
  }

  WriteCompeWaypoints(ws);
}

void WriteOziWaypoints(Workspace& ws) {
  WriteWaypointOutput(ws, "Ozi", [&](LineSink& sink) {
    sink.Line("OziExplorer Waypoint File Version 1.1");
    sink.Line(Trim(ws.EditDatum));
    sink.Line("Reserved 2");
    sink.Line("garmin");
    const int rows = ws.Sgw.RowCount();
    for (int row = 1; row < rows; ++row) {
      // Numbered by row, not by the table's point numbers.
      sink.Line(DecimalText(row), ",", Trim(ws.Sgw.Cell(3, row)), ",", ws.Sgw.Cell(4, row), ",",
                ws.Sgw.Cell(5, row), ",38986.6974105, 0, 0, 3,         0,     65535,",
                ws.Sgw.Cell(6, row), ", 0, 0,    0,   -777, 6, 0,17,0,10.0,2,,,");
    }
  });
}

}  // namespace vialtrex
