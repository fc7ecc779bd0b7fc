// What runs for which file: every input format once, with the test that
// recognises it, the subfolder its copy goes to, its reader and the
// writers that follow the reader, in order.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

enum class Format { OziRoute, CompeRoute, OziWaypoints, CompeWaypoints };

// The open command a format belongs to.
enum class Family { Route, Waypoint };

// Looks at the first line as read and the second one trimmed, both brought
// to the line width.
using RecognitionTest = bool (*)(std::string_view first, std::string_view second);
// A recognised file that must still not be converted: the datum it is on,
// when no ellipsoid is known for its UTM positions; empty otherwise.
using DatumCheck = std::string (*)(std::string_view first, std::string_view second);
// Fills the tables and the version and datum texts from the loaded lines.
using Reader = void (*)(Workspace& ws);
// Writes one or more files beside `source` from the tables.
using Writer = void (*)(Workspace& ws, const PathParts& source);

struct FormatRow {
  Format format;
  Family family;
  std::string_view subfolder;  // where the copy of the source goes
  RecognitionTest recognise;
  DatumCheck unsupportedDatum;  // null for formats in degrees only
  Reader read;
  std::array<Writer, 3> writers;  // in order; unused places are null
};

// The rows in the order their tests run: within a family, every row whose
// test accepts a file is run, one after the other, on the same tables.
std::span<const FormatRow> ConversionTable();

// The file pattern of a family's open command.
std::string_view PatternOf(Family family);

}  // namespace vialtrex
