// One fuzz input through the whole conversion, in a scratch folder, with
// the rules every input must keep checked afterwards. Shared by the fuzz
// targets and by the test that replays the corpus and past findings.
#pragma once

#include <string>
#include <string_view>

namespace vialtrex::fuzz {

enum class Target {
  Route,     // the bytes are a route file opened with OpenRouteFile
  Waypoint,  // the bytes are a waypoint file opened with OpenWaypointFile
  Track,     // the bytes are a track file opened with OpenTrackFile
  Gpx,       // the bytes are a GPX file opened with OpenGpxFile
  Map,       // the bytes are a calibrated map (.map or .imp): both readers and writers
  Convert,   // the bytes are split into several files converted by the command line
};

// Runs `bytes` through `target` and returns what went wrong: a write that
// would have left the Ozi and Compe folders, a file left behind or changed,
// a failure a healthy disk cannot explain. Empty when every rule held.
std::string RunOne(Target target, std::string_view bytes);

// The parts of a Convert input: the bytes between separators, at most five.
inline constexpr std::string_view kPartSeparator = "\n--8<--\n";

}  // namespace vialtrex::fuzz
