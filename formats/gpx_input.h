// What the conversion table runs for a GPX input: the reading, with its
// reports, and the waypoint writers, which leave the routes' points to
// the route writers.
#pragma once

#include "core/paths.h"
#include "core/workspace.h"
#include "formats/gpx_reader.h"

namespace vialtrex {

// Reads the loaded content; a file refused or holding nothing is reported
// in ws.Failures, and only a Read verdict leaves anything to write.
GpxVerdict ReadGpxFile(Workspace& ws);

// The reports of a document read (GPX, KML): a refusal or an empty
// document as failures, points passed over and characters replaced as
// warnings. The reading's verdict, or Refused for an empty document.
GpxVerdict ReportDocumentReading(Workspace& ws, const GpxReading& reading);

void WriteGpxOziWaypoints(Workspace& ws, const PathParts& source);
void WriteGpxCompeWaypoints(Workspace& ws, const PathParts& source);

}  // namespace vialtrex
