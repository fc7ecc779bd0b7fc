// Turns one chosen input file into a conversion: load, recognise, copy the
// source beside itself, read it and write what its row of the conversion
// table names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"
#include "formats/conversion_table.h"

namespace vialtrex {

// Splits file content into lines: CR LF, a lone CR and a lone LF each end a
// line, and the first NUL ends the content.
std::vector<std::string_view> SplitLines(std::string_view content);

// Replaces the workspace's content and lines with `content`.
void LoadContent(Workspace& ws, std::string content);

enum class OpenStatus {
  NotAFile,      // nothing of that path, or not a regular file: passed over
  Unreadable,    // exists but could not be read: ends the command
  TooShort,      // fewer than two lines: the one warning
  Unrecognised,  // no test accepted it: passed over
  Refused,       // recognised, but not to be converted: a warning or failure says why
  Converted,
};

struct OpenResult {
  Family family = Family::Route;  // the rows the file was opened with
  OpenStatus status = OpenStatus::NotAFile;
  std::string reason;              // for Unreadable
  std::vector<Format> recognised;  // in the order the readers ran
  std::vector<std::string> written;
  // Copies of the source whose older bytes were replaced by the source's.
  std::vector<std::string> copiesReplaced;
  // Route outputs named after this source that this conversion did not
  // write: left from an earlier one, when the source held more routes.
  std::vector<std::string> leftFromEarlier;
  TrackCounts tracks;  // what the track readers read
  // The data rows the readers left in the route and waypoint tables.
  int routes = 0;
  int points = 0;
  // The waypoints a GPX input held (they lead its waypoint table).
  std::size_t waypoints = 0;
  // Why a file was not recognised, when it can be told: it starts as a
  // file of another family does (a waypoint file opened as a track), or
  // it is no text at all.
  std::optional<Family> otherFamily;
  bool binary = false;
  // The version and datum the readers found, when converted.
  std::string version;
  std::string datum;
};

// Opens `path` with the rows of `family`.
OpenResult OpenFile(Workspace& ws, Family family, const std::string& path);

OpenResult OpenRouteFile(Workspace& ws, const std::string& path);
OpenResult OpenWaypointFile(Workspace& ws, const std::string& path);
OpenResult OpenTrackFile(Workspace& ws, const std::string& path);
OpenResult OpenGpxFile(Workspace& ws, const std::string& path);

}  // namespace vialtrex
