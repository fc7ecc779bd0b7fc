// GPX 1.1 output (.gpx, UTF-8) of whatever an input left in the tables and
// the tracks: waypoints, routes with their points, tracks with their
// segments, altitudes and times.
#pragma once

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

// Into the "Gpx" subfolder beside the source; nothing when the input
// holds no point. Points whose cells hold no coordinates a GPX can carry
// are left out and counted in one report.
void WriteGpx(Workspace& ws, const PathParts& source);

}  // namespace vialtrex
