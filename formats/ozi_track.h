// OziExplorer track file (.plt): its recognition test, its reader and its writer.
#pragma once

#include <span>
#include <string_view>

#include "core/output.h"
#include "core/paths.h"
#include "core/track.h"
#include "core/workspace.h"

namespace vialtrex {

bool IsOziTrack(std::string_view first, std::string_view second);
// A track whose first line is not the usual one (programs and data sets
// put their own title there) but whose next five lines are those of the
// format: a datum, the altitude unit, the reserved line, the track line
// and the point count.
bool HasOziTrackLayout(std::span<const std::string_view> lines);
void ReadOziTrack(Workspace& ws);
void WriteOziTracks(Workspace& ws, const PathParts& source);

// The point's date field: days since 30 December 1899 and their fraction,
// to the nearest second. Empty or zero is no time. Before that day the
// fraction still counts forward from midnight: -1.25 is 29 December 1899,
// 6:00.
TrackTime ParseOziDays(std::string_view text);

// The date field and the date and time texts OziExplorer writes for a time
// that is not kNoTime: "45078.2916667" and "01-Jun-23,07:00:00".
void AppendDays(LineSink& sink, TrackTime time);
void AppendDateTexts(LineSink& sink, TrackTime time);

}  // namespace vialtrex
