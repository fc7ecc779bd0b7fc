// The figures a walker asks of a route or a track: how far, how much up
// and down, how high, how long. Distances are geodesics on WGS 84.
#pragma once

#include <string>
#include <vector>

#include "conversion/geo_lines.h"

namespace vialtrex {

// Altitude changes smaller than this are GPS noise, not climbing: the
// ascent counts a rise only once the altitude has gone this far above the
// last point counted (and the descent likewise below it).
inline constexpr double kClimbThresholdMetres = 5.0;
// Below this speed between two points a track counts as standing still.
inline constexpr double kMovingMetresPerSecond = 1000.0 / 3600.0;

struct Figures {
  std::size_t points = 0;
  double distance = 0;  // metres, along the line; segment breaks add nothing
  bool hasAltitude = false;
  double ascent = 0;  // metres
  double descent = 0;
  double lowest = kNoAltitude;
  double highest = kNoAltitude;
  bool hasTime = false;
  double duration = 0;  // seconds from the earliest time to the latest
  // Seconds between consecutive timed points covered at
  // kMovingMetresPerSecond or faster; time going backwards counts nothing.
  double moving = 0;
};

// Distance along the line at each point, in metres, for a profile.
std::vector<double> DistancesAlong(const GeoLine& line);

Figures Measure(const GeoLine& line);
// The same with the line's DistancesAlong already at hand.
Figures Measure(const GeoLine& line, const std::vector<double>& along);

// The figures of every route and track together ("all"), `figures` being
// each line's (a waypoints' line counts nothing): points, distances,
// ascents and descents summed, the lowest and highest of all, and the
// tracks' durations and moving times summed, as a route has neither.
Figures CombineLines(const std::vector<GeoLine>& lines, const std::vector<Figures>& figures);

// One row per route and track: kind, name, points, distance (km), ascent
// and descent (m), lowest and highest (m), duration and moving time
// (h:mm:ss), separated by tabs under a title row; "-" where the line has
// no such value. Names are given as UTF-8. With more than one route or
// track, a last row of kind "Todo" and no name gives them all together
// (CombineLines), as the window does with none chosen.
std::string SummaryTable(const std::vector<GeoLine>& lines);

// "3:05:09"
std::string DurationText(double seconds);

}  // namespace vialtrex
