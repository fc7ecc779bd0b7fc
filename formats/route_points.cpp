/*
 * Indexes waypoint rows by route number once, then serves lookups by reference.
 */
#include "formats/route_points.h"

#include "core/text.h"

namespace vialtrex {

RoutePoints::RoutePoints(const Table& waypoints) {
  const int rows = waypoints.RowCount();
  // Keys own no text, so the cells must outlive them.
  for (int row = 1; row < rows; ++row) rows_[Trim(waypoints.Cell(1, row))].push_back(row);
}

const std::vector<int>& RoutePoints::Of(std::string_view routeNumber) const {
  // Static, so the returned reference stays valid.
  static const std::vector<int> kNone;
  const auto found = rows_.find(routeNumber);
  return found == rows_.end() ? kNone : found->second;
}

}  // namespace vialtrex
