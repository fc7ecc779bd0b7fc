#include "formats/conversion_table.h"

#include "formats/compe_point.h"
#include "formats/compe_route.h"
#include "formats/compe_waypoints.h"
#include "formats/ozi_route.h"
#include "formats/ozi_waypoints.h"

namespace vialtrex {

namespace {

// clang-format off
constexpr FormatRow kConversionTable[] = {
// format                  family            copy to  test              datum check          reader              writers, in order
  {Format::OziRoute,       Family::Route,    "Ozi",   IsOziRoute,       nullptr,             ReadOziRoute,       {WriteOziWaypoints, WriteCompeRoutes, WriteCompeWaypoints}},
  {Format::CompeRoute,     Family::Route,    "Compe", IsCompeRoute,     UnsupportedUtmDatum, ReadCompeRoute,     {WriteOziWaypoints, WriteOziRoutes, WriteCompeWaypoints}},
  {Format::OziWaypoints,   Family::Waypoint, "Ozi",   IsOziWaypoints,   nullptr,             ReadOziWaypoints,   {WriteCompeWaypoints}},
  {Format::CompeWaypoints, Family::Waypoint, "Compe", IsCompeWaypoints, UnsupportedUtmDatum, ReadCompeWaypoints, {WriteOziWaypoints}},
};
// clang-format on

}  // namespace

std::span<const FormatRow> ConversionTable() { return kConversionTable; }

std::string_view PatternOf(Family family) { return family == Family::Route ? "*.rte" : "*.wpt"; }

}  // namespace vialtrex
