// CompeGPS route file (.rte): its recognition test, its reader and its writer.
#pragma once

#include <string_view>

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

bool IsCompeRoute(std::string_view first, std::string_view second);
void ReadCompeRoute(Workspace& ws);
void WriteCompeRoutes(Workspace& ws, const PathParts& source);

}  // namespace vialtrex
