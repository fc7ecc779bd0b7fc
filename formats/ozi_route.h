// OziExplorer route file (.rte): its recognition test, its reader and its writer.
#pragma once

#include <string_view>

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

bool IsOziRoute(std::string_view first, std::string_view second);
void ReadOziRoute(Workspace& ws);
void WriteOziRoutes(Workspace& ws, const PathParts& source);

}  // namespace vialtrex
