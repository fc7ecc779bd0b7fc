// CompeGPS track file (.trk): its recognition test, its reader and its writer.
#pragma once

#include <string_view>

#include "core/output.h"
#include "core/paths.h"
#include "core/track.h"
#include "core/workspace.h"

namespace vialtrex {

bool IsCompeTrack(std::string_view first, std::string_view second);
void ReadCompeTrack(Workspace& ws);
void WriteCompeTracks(Workspace& ws, const PathParts& source);

// A point's date and time, "01-JUN-23" and "07:00:00" (a fraction of the
// second is dropped); kNoTime for the dates the formats write when they
// have none, and for anything that is no date.
TrackTime ParseCompeTime(std::string_view date, std::string_view time);

// "01-JUN-23 07:00:00", or the format's date for none for kNoTime.
void AppendTime(LineSink& sink, TrackTime time);

}  // namespace vialtrex
