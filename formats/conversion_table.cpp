/*
 * Ties each input format to the functions that recognise, read and write it, and gives each family
 * its file pattern. Route, waypoint, track and map rows have a test and a reader; the GPX, KML and
 * KMZ rows leave both null and set the whole-content reader instead, so a caller must look at that
 * field first. A reader hands its results to the writers through the Workspace, which lets one
 * writer follow several readers: WriteCompeWaypoints serves Ozi routes, CompeGPS routes and Ozi
 * waypoints. The map rows alone carry a refusal, and their reader is the empty NoTables, so it
 * needs no null check.
 */
#include "formats/conversion_table.h"

#include "formats/compe_imp.h"
#include "formats/compe_point.h"
#include "formats/compe_route.h"
#include "formats/compe_track.h"
#include "formats/compe_waypoints.h"
#include "formats/gpx_input.h"
#include "formats/kml_input.h"
#include "formats/ozi_map.h"
#include "formats/ozi_route.h"
#include "formats/ozi_track.h"
#include "formats/ozi_waypoints.h"

namespace vialtrex {

namespace {

// A calibrated map fills no table: its writer reads the lines itself.
void NoTables(Workspace&) {}

// clang-format off
constexpr FormatRow kConversionTable[] = {
// format                  family            copy to  test              datum check          reader              writers, in order                                                                                                   whole-content reader  refusal
  {Format::OziRoute,       Family::Route,    "Ozi",   IsOziRoute,       nullptr,             ReadOziRoute,       {WriteOziWaypoints, WriteCompeRoutes, WriteCompeWaypoints},                                                         nullptr,             nullptr},
  {Format::CompeRoute,     Family::Route,    "Compe", IsCompeRoute,     UnsupportedUtmDatum, ReadCompeRoute,     {WriteOziWaypoints, WriteOziRoutes, WriteCompeWaypoints},                                                           nullptr,             nullptr},
  {Format::OziWaypoints,   Family::Waypoint, "Ozi",   IsOziWaypoints,   nullptr,             ReadOziWaypoints,   {WriteCompeWaypoints},                                                                                              nullptr,             nullptr},
  {Format::CompeWaypoints, Family::Waypoint, "Compe", IsCompeWaypoints, UnsupportedUtmDatum, ReadCompeWaypoints, {WriteOziWaypoints},                                                                                                nullptr,             nullptr},
  {Format::OziTrack,       Family::Track,    "Ozi",   IsOziTrack,       nullptr,             ReadOziTrack,       {WriteCompeTracks},                                                                                                 nullptr,             nullptr},
  {Format::CompeTrack,     Family::Track,    "Compe", IsCompeTrack,     UnsupportedUtmDatum, ReadCompeTrack,     {WriteOziTracks},                                                                                                   nullptr,             nullptr},
  {Format::Gpx,            Family::Gpx,      "Gpx",   nullptr,          nullptr,             nullptr,            {WriteGpxOziWaypoints, WriteGpxCompeWaypoints, WriteOziRoutes, WriteCompeRoutes, WriteOziTracks, WriteCompeTracks}, ReadGpxFile,          nullptr},
  {Format::Kml,            Family::Gpx,      "Kml",   nullptr,          nullptr,             nullptr,            {WriteGpxOziWaypoints, WriteGpxCompeWaypoints, WriteOziRoutes, WriteCompeRoutes, WriteOziTracks, WriteCompeTracks}, ReadKmlFile,          nullptr},
  {Format::Kmz,            Family::Gpx,      "Kml",   nullptr,          nullptr,             nullptr,            {WriteGpxOziWaypoints, WriteGpxCompeWaypoints, WriteOziRoutes, WriteCompeRoutes, WriteOziTracks, WriteCompeTracks}, ReadKmzFile,          nullptr},
  {Format::OziMap,         Family::Map,      "Ozi",   IsOziMap,         nullptr,             NoTables,           {WriteCompeImpFromOzi},                                                                                             nullptr,              OziMapRefusal},
  {Format::CompeMap,       Family::Map,      "Compe", IsCompeImp,       nullptr,             NoTables,           {WriteOziMapFromCompe},                                                                                             nullptr,              CompeImpRefusal},
};
// clang-format on

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it. The
// CompeGPS route row fills three of its six writer places and leaves null in the rest, while the
// GPX, KML and KMZ rows fill all six: a walk over the writers must stop at the array's end as well
// as at a null.
std::span<const FormatRow> ConversionTable() { return kConversionTable; }

std::string_view PatternOf(Family family) {
  // There is no default case, so a compiler that checks switches over enums can point out a new
  // Family that has no pattern yet.
  switch (family) {
    case Family::Route:
      return "*.rte";
    case Family::Waypoint:
      return "*.wpt";
    case Family::Track:
      return "*.plt;*.trk";
    case Family::Gpx:
      return "*.gpx;*.kml;*.kmz";
    case Family::Map:
      return "*.map;*.imp";
  }
  // Reached only by a value outside the five enumerators, such as one cast from an integer; the
  // pattern is then empty.
  return {};
}

}  // namespace vialtrex
