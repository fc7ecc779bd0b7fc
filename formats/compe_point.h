// What the point lines of CompeGPS route and waypoint files share.
#pragma once

#include <string>
#include <string_view>

#include "core/output.h"
#include "core/workspace.h"
#include "formats/utm.h"

namespace vialtrex {

// Reads one point line (trimmed and padded to the line width) into
// waypoint row `row`, with `route` in column 1 and the running number in
// column 2, and its comment, date, time and altitude where it has them. In a UTM file (`grid` set)
// a line that holds a zone, an easting and a northing after the name gets them as degrees on that
// ellipsoid; any other line is read by its degree marks. A point whose coordinates come out as no
// numbers is counted in ws.UnreadablePoints.
void ReadCompePointLine(Workspace& ws, std::string_view line, std::string_view route, int row,
                        const Ellipsoid* grid = nullptr);

// A line that can only be a CompeGPS point line: "W", a name, "A" and two
// coordinates in degrees with their hemisphere letters.
bool IsCompePointLine(std::string_view line);

// The second line, trimmed, of a file whose points are in UTM: "U" and
// the number 0.
bool IsUtmLine(std::string_view second);

// For a UTM file whose datum has no known ellipsoid, that datum as the
// readers would take it from the first line; empty otherwise, and for
// every file in degrees. `first` and `second` as for recognition.
std::string UnsupportedUtmDatum(std::string_view first, std::string_view second);

// The datum of a "G" line trimmed and padded to the line width: it sits
// at a fixed place after "G" and two blanks, with the padding after it;
// some programs put one blank or several there.
std::string_view CompeDatum(std::string_view line);

// The degree mark of the CompeGPS formats, one Windows-1252 byte.
constexpr std::string_view kDegree = "\xBA";

// The date, time and altitude every written point line carries: the
// tables hold none of them.
constexpr std::string_view kFixedDateTimeAltitude = "27-MAR-62 00:00:00 0.000000";

// The date, time and altitude of point-table row `row`: the fixed text, or
// the row's own time and altitude in metres where its source has them.
void AppendDateTimeAltitude(LineSink& sink, const Workspace& ws, int row);

}  // namespace vialtrex
