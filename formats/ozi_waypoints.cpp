// OziExplorer waypoint file (.wpt): four header lines, then one
// comma-separated record per waypoint.
#include "formats/ozi_waypoints.h"

#include <array>

#include "core/output.h"
#include "core/speed/field_cutter.h"
#include "core/text.h"
#include "formats/coordinates.h"
#include "formats/ozi_track.h"
#include "formats/track_values.h"

namespace vialtrex {

bool IsOziWaypoints(std::string_view first, std::string_view) {
  return Contains(first, "OziExplorer Waypoint");
}

void ReadOziWaypoints(Workspace& ws) {
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  int next = 1;

  LineBuffer buffer;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    if (i == 0) {
      ws.VersionText = Trim(buffer.Fix(ws.FileLines[i]));
    } else if (i == 1) {
      ws.DatumText = Trim(buffer.Fix(ws.FileLines[i]));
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
      CheckCoordinates(ws, field[2], field[3]);
      ws.Points.GrowFor(next);
      ws.Points.SetCells(1, next, {"W", field[0], field[1], field[2], field[3], field[10]});
      ++next;
    }
  }
}

void WriteOziWaypoints(Workspace& ws, const PathParts& source) {
  WriteWaypointOutput(ws, source, "Ozi", [&](LineSink& sink) {
    sink.Line("OziExplorer Waypoint File Version 1.1");
    sink.Line(Trim(ws.DatumText));
    sink.Line("Reserved 2");
    sink.Line("garmin");
    const int rows = ws.Points.RowCount();
    for (int row = 1; row < rows; ++row) {
      // Numbered by row, not by the table's point numbers.
      if (static_cast<std::size_t>(row) >= ws.PointExtras.size()) {
        sink.Line(DecimalText(row), ",", Trim(ws.Points.Cell(3, row)), ",", ws.Points.Cell(4, row),
                  ",", ws.Points.Cell(5, row), ",38986.6974105, 0, 0, 3,         0,     65535,",
                  ws.Points.Cell(6, row), ", 0, 0,    0,   -777, 6, 0,17,0,10.0,2,,,");
        continue;
      }
      // A point that has its own time and altitude: an empty date field
      // is no time, -777 feet no altitude.
      const PointExtra& extra = ws.PointExtras[static_cast<std::size_t>(row)];
      const std::string number = DecimalText(row);
      for (const std::string_view piece :
           {std::string_view(number), std::string_view(","), Trim(ws.Points.Cell(3, row)),
            std::string_view(","), ws.Points.Cell(4, row), std::string_view(","),
            ws.Points.Cell(5, row), std::string_view(",")}) {
        sink.Append(piece);
      }
      if (extra.time != kNoTime) AppendDays(sink, extra.time);
      sink.Append(", 0, 0, 3,         0,     65535,");
      sink.Append(ws.Points.Cell(6, row));
      sink.Append(", 0, 0,    0,   ");
      const std::string feet = MetresToFeet(extra.altitude);
      sink.Append(feet.empty() ? std::string_view("-777") : std::string_view(feet));
      sink.Append(", 6, 0,17,0,10.0,2,,,");
      sink.EndLine();
    }
  });
}

}  // namespace vialtrex
