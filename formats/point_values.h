// What the waypoint and route formats carry beyond a point's cells: its
// date and time and its altitude, read from and written to each format's
// own fields, and the names given to points that have none.
#pragma once

#include <string>
#include <string_view>

#include "core/output.h"
#include "core/workspace.h"

namespace vialtrex {

// The dates the OziExplorer writers put into every point that has none.
constexpr std::string_view kOziWaypointDate = "38986.6974105";
constexpr std::string_view kOziRoutePointDate = "38986.6973959";

// The date field of an OziExplorer waypoint or route point: kNoTime when
// empty, no date, or one of the fixed dates above, which say "none".
TrackTime OziPointTime(std::string_view field);

// The altitude field of an OziExplorer waypoint (feet; -777 or less is
// none) as metres, empty for none.
std::string OziAltitudeMetres(std::string_view field);

// Records a point's time and altitude for `row`; nothing when it has
// neither, so that a file without them leaves the list empty.
void SetPointExtra(Workspace& ws, int row, std::string_view metres, TrackTime time);

// The extras of `row`, or null when it has none.
const PointExtra* ExtraOf(const Workspace& ws, int row);

// The date field an OziExplorer writer writes for `row`: the point's days,
// or for a point without time `fixed`, or nothing for a GPX point.
void AppendOziDate(LineSink& sink, const Workspace& ws, int row, std::string_view fixed);

// Text for an OziExplorer field, which ends at a comma and at the line's
// end: commas and line ends are written as blanks and counted in
// `changed`. Other bytes pass unchanged.
void AppendOziText(LineSink& sink, std::string_view text, std::size_t& changed);

// After an OziExplorer writer: one warning per source file for the
// characters changed, however many OziExplorer files were written.
void ReportOziTextChanged(Workspace& ws, std::size_t changed);

// A coordinate cell rounded to six decimals, half away from zero, for the
// OziExplorer route file; a text with six decimals or fewer, or one that
// is no decimal number, comes back as it is.
std::string SixDecimals(std::string_view cell);

// Gives every point row from `firstRow` on whose name is blank a name of
// its own, as GPSBabel does: "WPT" and the point's number among the
// waypoints (column 1 "W"), "RPT" and its number among the route points,
// three digits at least, skipping names the file already holds.
void NameUnnamedPoints(Workspace& ws, int firstRow = 1);

}  // namespace vialtrex
