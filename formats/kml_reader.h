// KML 2.2 (.kml, and the document inside a .kmz), read with expat as a
// stream: placemarks' points as waypoints, their lines as routes, their
// gx:Track and gx:MultiTrack as tracks, at any depth of folders.
#pragma once

#include <string_view>

#include "core/workspace.h"
#include "formats/gpx_reader.h"

namespace vialtrex {

// As ReadGpx, with the same verdicts and counts: NotGpx stands for a file
// that is no KML, and the workspace is left untouched then.
GpxReading ReadKml(Workspace& ws, std::string_view content);

}  // namespace vialtrex
