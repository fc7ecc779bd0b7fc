// What the two route writers share: the waypoint rows of each route.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/table.h"

namespace vialtrex {

// The waypoint rows whose column 1, trimmed, equals a route number, in
// table order. Built once per writer, so a file of many routes costs no
// more than one pass over the points.
class RoutePoints {
 public:
  explicit RoutePoints(const Table& waypoints);
  const std::vector<int>& Of(std::string_view routeNumber) const;

 private:
  std::unordered_map<std::string_view, std::vector<int>> rows_;
};

}  // namespace vialtrex
