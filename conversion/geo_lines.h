// What the last file read holds, as lines of points in WGS 84 degrees: the
// routes and the waypoints of the point table and the tracks. The map, the
// profile and the figures all work from these.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/speed/in_blocks.h"
#include "core/track.h"
#include "core/workspace.h"

namespace vialtrex {

inline constexpr double kNoAltitude = NAN;

struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
  double altitude = kNoAltitude;  // metres; NaN when the point has none
  TrackTime time = kNoTime;
  bool newSegment = false;  // a track's segment starts here
  // The point's row in the window's point table, counted from 0 (the
  // first data row): the table's own rows first, then the tracks' points
  // (see RowsBeforeTracks).
  std::int64_t row = -1;
};

// A long track's points are many: their room comes with its pages
// touched on several cores (core/speed/in_blocks.h).
using GeoPoints = std::vector<GeoPoint, TouchedAllocator<GeoPoint>>;

struct GeoLine {
  enum class Kind { Route, Track, Waypoints };
  Kind kind = Kind::Route;
  std::string name;    // bytes of the file (Windows-1252); may be empty
  std::string number;  // the route's number; empty for tracks and waypoints
  // The line's row in the route table, counted from 0, where the tracks
  // follow the routes; -1 when it has none.
  int routeRow = -1;
  GeoPoints points;
  // The points' names, for waypoints only (Windows-1252).
  std::vector<std::string> pointNames;
};

// Decimal degrees as the readers leave them in the tables, blanks around
// allowed; false for anything else or a value out of [-limit, limit].
bool ParseDegrees(std::string_view text, double limit, double& degrees);

// The altitude of a point-table row in metres, NaN when the row has none.
double PointAltitude(const Workspace& ws, int tableRow);

// Whether any track holds a point.
bool HasTrackPoints(const std::vector<Track>& tracks);

// How many rows of a table (the route or the point table) the window
// shows before a row for each track (route table) or each track point
// (point table): all its data rows, or none when it holds nothing and the
// tracks hold points, as a track file leaves it.
int RowsBeforeTracks(const Table& table, const std::vector<Track>& tracks);

// Routes in the order of their first point, then the waypoints (those
// whose route cell is "W") as one line, then the tracks. Points whose
// coordinates cannot be read are left out; lines left without a point
// are dropped. The points are moved from the file's datum to WGS 84, as
// the GPX output moves them; on a datum of no known shift they keep the
// file's own degrees (see UnknownDatum).
std::vector<GeoLine> CollectLines(const Workspace& ws);

// The datum of the file read, as it names it, when no shift to WGS 84 is
// known for it; empty when there is one.
std::string UnknownDatum(const Workspace& ws);

}  // namespace vialtrex
