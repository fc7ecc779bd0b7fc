// OziExplorer waypoint file (.wpt): four header lines, then one
// comma-separated record per waypoint.
#include "formats/ozi_waypoints.h"

#include <array>
#include <atomic>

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

  LineBuffer buffer;
  const std::size_t lines = ws.FileLines.size();
  if (lines > 0) ws.VersionText = Trim(buffer.Fix(ws.FileLines[0]));
  if (lines > 1) ws.DatumText = Trim(buffer.Fix(ws.FileLines[1]));
  // Every line from the fifth on is a record, a blank one too: row r is
  // line r + 3. Nearly every record has an altitude or a date, so their
  // room is made for all at once, and the ranges of rows fill it apart.
  const int records = lines > 4 ? static_cast<int>(lines - 4) : 0;
  if (records == 0) return;
  ws.PointExtras.resize(static_cast<std::size_t>(records) + 1);
  std::atomic<std::size_t> unreadablePoints = 0;
  ws.Points.FillRows(1, records + 1, [&](Table::RowWriter& writer, int begin, int end) {
    LineBuffer padded;
    std::size_t unreadableHere = 0;
    for (int row = begin; row < end; ++row) {
      const std::string_view line = ws.FileLines[static_cast<std::size_t>(row) + 3];
      // Fields keep their blanks; the one that ends the line keeps the
      // padding, which a record whose fields all end at a comma does
      // without. Field 4 is the date, 10 the description, 14 the altitude
      // in feet; cutting fewer fields than a record has changes none
      // before them.
      std::array<std::string_view, 15> field;
      if (!CutFields(line, field.data(), field.size())) {
        CutFields(padded.Fix(line), field.data(), field.size());
      }
      if (!IsReadableCoordinate(field[2]) || !IsReadableCoordinate(field[3])) ++unreadableHere;
      writer.SetRow(row, {"W", field[0], field[1], field[2], field[3], field[10]});
      PointExtra& extra = ws.PointExtras[static_cast<std::size_t>(row)];
      extra.altitude = OziAltitudeMetres(field[14]);
      extra.time = OziPointTime(field[4]);
    }
    unreadablePoints += unreadableHere;
  });
  ws.UnreadablePoints += unreadablePoints;
  // A file without any keeps no room for them, as if none had been set.
  std::size_t used = ws.PointExtras.size();
  while (used > 0 && ws.PointExtras[used - 1].altitude.empty() &&
         ws.PointExtras[used - 1].time == kNoTime) {
    --used;
  }
  ws.PointExtras.resize(used);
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
