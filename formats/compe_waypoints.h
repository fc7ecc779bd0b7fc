// CompeGPS waypoint file (.wpt): its recognition test, its reader and its writer.
#pragma once

#include <string_view>

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

bool IsCompeWaypoints(std::string_view first, std::string_view second);
void ReadCompeWaypoints(Workspace& ws);
void WriteCompeWaypoints(Workspace& ws, const PathParts& source);

}  // namespace vialtrex
