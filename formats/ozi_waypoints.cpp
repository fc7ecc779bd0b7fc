// OziExplorer waypoint file (.wpt): four header lines, then one
// comma-separated record per waypoint.
#include "formats/ozi_waypoints.h"

#include <array>

#include "core/output.h"
#include "core/speed/field_cutter.h"
#include "core/text.h"
#include "formats/coordinates.h"
#include "formats/point_values.h"
#include "formats/track_values.h"

namespace vialtrex {

bool IsOziWaypoints(std::string_view first, std::string_view) {
  return Contains(first, "OziExplorer Waypoint");
}

void ReadOziWaypoints(Workspace& ws) {
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.PointExtras.clear();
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
      // a record whose fields all end at a comma does without. Field 4 is
      // the date, 10 the description, 14 the altitude in feet; cutting
      // fewer fields than a record has changes none before them.
      std::array<std::string_view, 15> field;
      if (!CutFields(ws.FileLines[i], field.data(), field.size())) {
        CutFields(buffer.Fix(ws.FileLines[i]), field.data(), field.size());
      }
      CheckCoordinates(ws, field[2], field[3]);
      ws.Points.GrowFor(next);
      ws.Points.SetCells(1, next, {"W", field[0], field[1], field[2], field[3], field[10]});
      SetPointExtra(ws, next, OziAltitudeMetres(field[14]), OziPointTime(field[4]));
      ++next;
    }
  }
}

void WriteOziWaypoints(Workspace& ws, const PathParts& source) {
  std::size_t changed = 0;
  WriteWaypointOutput(ws, source, "Ozi", [&](LineSink& sink) {
    sink.Line("OziExplorer Waypoint File Version 1.1");
    sink.Line(Trim(ws.DatumText));
    sink.Line("Reserved 2");
    sink.Line("garmin");
    const int rows = ws.Points.RowCount();
    char feet[kAltitudeRoom];
    for (int row = 1; row < rows; ++row) {
      // Numbered by row, not by the table's point numbers.
      sink.Append(DecimalText(row));
      sink.Append(1, ',');
      AppendOziText(sink, Trim(ws.Points.Cell(3, row)), changed);
      sink.Append(1, ',');
      sink.Append(ws.Points.Cell(4, row));
      sink.Append(1, ',');
      sink.Append(ws.Points.Cell(5, row));
      sink.Append(1, ',');
      AppendOziDate(sink, ws, row, kOziWaypointDate);
      sink.Append(", 0, 0, 3,         0,     65535,");
      AppendOziText(sink, ws.Points.Cell(6, row), changed);
      sink.Append(", 0, 0,    0,   ");
      // -777 feet: no altitude.
      const PointExtra* extra = ExtraOf(ws, row);
      const std::size_t size = extra == nullptr ? 0 : MetresToFeet(extra->altitude, feet);
      sink.Append(size == 0 ? std::string_view("-777") : std::string_view(feet, size));
      sink.Append(", 6, 0,17,0,10.0,2,,,");
      sink.EndLine();
    }
  });
  ReportOziTextChanged(ws, changed);
}

}  // namespace vialtrex
