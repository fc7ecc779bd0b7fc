// What the point lines of CompeGPS route and waypoint files share.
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

// The date, time and altitude every written point line carries: the
// tables hold none of them.
constexpr std::string_view kFixedDateTimeAltitude = "27-MAR-62 00:00:00 0.000000";

}  // namespace vialtrex
