// The benchmark corpus in memory: large OziExplorer and CompeGPS files
// shaped like real ones (Windows-1252 names with accents, southern and
// western coordinates, comments, CR LF line ends). The same seed always
// gives the same bytes, so timings from different runs compare the same
// work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vialtrex::bench {

// OziExplorer waypoint file, points numbered from 1.
std::string OziWaypointFile(long points, std::uint64_t seed);

// OziExplorer route file: `routes` routes of `points` points each.
std::string OziRouteFile(int routes, int points, std::uint64_t seed);

// CompeGPS route file of one route, and the same route and points as an
// OziExplorer route file, for programs that read only the latter.
std::string CompeRouteFile(int points, std::uint64_t seed);
std::string OziTwinOfCompeRoute(int points, std::uint64_t seed);

// `files` OziExplorer waypoint files of `points` points each, every one
// numbered from 1, and one file holding all their points in the same order.
void OziWaypointBatch(int files, int points, std::uint64_t seed, std::vector<std::string>& parts,
                      std::string& whole);

// A recorded track of `points` points as an OziExplorer track file, shaped
// like GPSBabel's: a point every few seconds walking through the Andes,
// altitudes in feet, a new segment every few thousand points; and the same
// track as a CompeGPS track file.
std::string OziTrackFile(long points, std::uint64_t seed);
std::string CompeTrackFile(long points, std::uint64_t seed);

// The same walk as a GPX 1.1 track, UTF-8, laid out as GPSBabel writes
// one: an element a line, coordinates with 9 decimals, altitudes in metres
// with 3, times to the second in UTC, a <trkseg> per segment.
std::string GpxTrackFile(long points, std::uint64_t seed);

}  // namespace vialtrex::bench
