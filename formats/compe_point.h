// The point line that CompeGPS route and waypoint files share on reading.
#pragma once

#include <string_view>

#include "core/workspace.h"

namespace vialtrex {

// Reads one point line (trimmed and brought to the line width) into
// waypoint row `row`, with `route` in column 1 and the running number in
// column 2.
void ReadCompePointLine(Workspace& ws, std::string_view line, std::string_view route, int row);

// The degree mark of the CompeGPS formats, one Windows-1252 byte.
constexpr std::string_view kDegree = "\xBA";

}  // namespace vialtrex
