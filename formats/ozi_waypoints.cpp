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

  LineBuffer buffer;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    if (i == 0) {
      ws.EditVersion = Trim(buffer.Fix(ws.FileLines[i]));
    } else if (i == 1) {
      ws.EditDatum = Trim(buffer.Fix(ws.FileLines[i]));
    } else if (i >= 4) {
      // Every line from here on is a record, a blank one too. Fields keep
      // their blanks; the one that ends the line keeps the padding, which
      // a record whose fields all end at a comma does without. Of the
      // sixteen fields a record is cut into, none after field 10 is used,
      // and cutting fewer changes none before it.
      std::array<std::string_view, 11> field;
      if (!CutFields(ws.FileLines[i].substr(0, kLineWidth), field.data(), field.size())) {
        CutFields(buffer.Fix(ws.FileLines[i]), field.data(), field.size());
      }
      ws.Sgw.GrowFor(next);
      ws.Sgw.SetCells(1, next, {"W", field[0], field[1], field[2], field[3], field[10]});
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
