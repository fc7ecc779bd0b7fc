// OziExplorer waypoint file (.wpt): its recognition test, its reader and its writer.
#pragma once

#include <string_view>

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

bool IsOziWaypoints(std::string_view first, std::string_view second);
void ReadOziWaypoints(Workspace& ws);
void WriteOziWaypoints(Workspace& ws, const PathParts& source);

}  // namespace vialtrex
