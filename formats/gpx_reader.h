// GPX 1.0 and 1.1 (.gpx), read with expat as a stream: waypoints into the
// point table, routes into the route table with their points after the
// waypoints, tracks into the workspace's tracks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/track.h"
#include "core/workspace.h"

namespace vialtrex {

enum class GpxVerdict {
  NotGpx,   // no XML document whose root is a GPX 1.0 or 1.1 "gpx"
  Refused,  // a GPX document that cannot be read safely or whole
  Read,
};

struct GpxReading {
  GpxVerdict verdict = GpxVerdict::NotGpx;
  std::string reason;             // for Refused: what is wrong, in Spanish
  std::size_t skippedPoints = 0;  // points without a usable position
  std::size_t replaced = 0;       // characters without a Windows-1252 form
  std::size_t waypoints = 0;
  std::size_t routes = 0;
};

// Reads `content` into the tables, the point extras and the tracks, which
// it empties first; after a verdict other than Read they stay empty.
GpxReading ReadGpx(Workspace& ws, std::string_view content);

// An xsd:dateTime ("2023-06-01T07:00:00Z", with or without fraction and
// zone; no zone is taken as UTC) to the second, the fraction dropped;
// kNoTime for anything else.
TrackTime ParseGpxTime(std::string_view text);

}  // namespace vialtrex
