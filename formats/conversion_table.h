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
#include "formats/gpx_reader.h"

namespace vialtrex {

enum class Format {
  OziRoute,
  CompeRoute,
  OziWaypoints,
  CompeWaypoints,
  OziTrack,
  CompeTrack,
  Gpx,
  Kml,
  Kmz,
  OziMap,
  CompeMap,
};

// The open command a format belongs to. The GPX family holds every
// document of waypoints, routes and tracks together: GPX, KML and KMZ.
enum class Family { Route, Waypoint, Track, Gpx, Map };

// A format of the GPX family, whose file holds a whole document.
inline bool IsDocumentFormat(Format format) {
  return format == Format::Gpx || format == Format::Kml || format == Format::Kmz;
}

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
// A format recognised from its whole content rather than its first two
// lines (XML may stand on one line): recognising and reading are one pass,
// which also tells a file of the format that cannot be converted.
using ContentReader = GpxVerdict (*)(Workspace& ws);
// A recognised file whose loaded lines show it cannot be converted: the
// reason, in words for the user; empty otherwise.
using ContentRefusal = std::string (*)(const Workspace& ws);

struct FormatRow {
  Format format;
  Family family;
  std::string_view subfolder;  // where the copy of the source goes
  RecognitionTest recognise;
  DatumCheck unsupportedDatum;  // null for formats in degrees only
  Reader read;
  std::array<Writer, 6> writers;  // in order; unused places are null
  ContentReader readWhole;        // instead of `recognise` and `read`, when not null
  ContentRefusal refusal;         // null for formats that read every file they recognise
};

// The rows in the order their tests run: within a family, every row whose
// test accepts a file is run, one after the other, on the same tables.
std::span<const FormatRow> ConversionTable();

// The file pattern of a family's open command: "*.plt;*.trk" for tracks,
// whose two formats keep their own extensions; "*.gpx;*.kml;*.kmz" for
// the documents;
// "*.map;*.imp" for calibrated maps.
std::string_view PatternOf(Family family);

}  // namespace vialtrex
