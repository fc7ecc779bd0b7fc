// KML 2.2 output (.kml, UTF-8), and the same document zipped as a KMZ,
// of whatever an input left in the tables and the tracks: waypoints as
// placemarks, each route as a line in a folder with its points, tracks
// with their times and altitudes, every position on WGS 84.
#pragma once

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

// Into the "Kml" subfolder beside the source; nothing when the input
// holds no point. Points whose cells hold no coordinates a KML can carry
// are left out and counted in one report.
void WriteKml(Workspace& ws, const PathParts& source);
void WriteKmz(Workspace& ws, const PathParts& source);

}  // namespace vialtrex
