/*
 * Turns the result of a document reading into failures and warnings on the workspace, and runs the
 * waypoint writers on a point table cut down to its leading waypoint rows. The reading has to come
 * first, as it fills the tables and tracks that the reports and writers look at.
 */
#include "formats/gpx_input.h"

#include "core/text.h"
#include "formats/compe_waypoints.h"
#include "formats/ozi_waypoints.h"

namespace vialtrex {

namespace {

// The waypoints lead the point table, the routes' points follow them: the
// waypoint writers see only the leading rows.
void WithWaypointsOnly(Workspace& ws, const PathParts& source,
                       void (*write)(Workspace&, const PathParts&)) {
  const int rows = ws.Points.RowCount();
  int waypoints = 0;
  while (waypoints + 1 < rows && Trim(ws.Points.Cell(1, waypoints + 1)) == "W") ++waypoints;
  if (waypoints == 0) return;
  // Row 0 is no point and stays in the count: with "W" in rows 1 to 3 and a route number in row 4,
  // the writer sees 4 rows.
  ws.Points.SetRowCount(waypoints + 1);
  write(ws, source);
  ws.Points.SetRowCount(rows);
}

}  // namespace

GpxVerdict ReadGpxFile(Workspace& ws) {
  return ReportDocumentReading(ws, ReadGpx(ws, ws.FileContent));
}

GpxVerdict ReportDocumentReading(Workspace& ws, const GpxReading& reading) {
  if (reading.verdict == GpxVerdict::Refused) {
    ws.Report(Failure::Kind::GpxRefused, ws.CurrentFile, reading.reason);
    return reading.verdict;
  }
  if (reading.verdict != GpxVerdict::Read) return reading.verdict;
  // The reading carries no count of tracks, so the workspace's list is asked. A document whose
  // points were all passed over ends here too, with the failure and no warning.
  if (reading.waypoints == 0 && reading.routes == 0 && ws.Tracks.empty()) {
    ws.Report(Failure::Kind::GpxEmpty, ws.CurrentFile, "");
    return GpxVerdict::Refused;
  }
  if (reading.skippedPoints > 0) {
    ws.Warnings.push_back(
        {Warning::Kind::GpxSkippedPoints, ws.CurrentFile, reading.skippedPoints, {}});
  }
  if (reading.replaced > 0) {
    ws.Warnings.push_back({Warning::Kind::GpxReplaced, ws.CurrentFile, reading.replaced, {}});
  }
  return reading.verdict;
}

void WriteGpxOziWaypoints(Workspace& ws, const PathParts& source) {
  WithWaypointsOnly(ws, source, WriteOziWaypoints);
}

void WriteGpxCompeWaypoints(Workspace& ws, const PathParts& source) {
  WithWaypointsOnly(ws, source, WriteCompeWaypoints);
}

}  // namespace vialtrex
