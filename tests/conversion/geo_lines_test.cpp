// The lines the map, the profile and the figures are drawn from: a long
// track is read a block of points at a time on several threads, and must
// come out as one pass over it would give it.
#include "conversion/geo_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vialtrex {
namespace {

// Three blocks and a bit. Points without a readable position are left out
// and the segment one of them starts begins at the next point kept: at a
// block's end, across a block left without a point, and inside a block.
TEST(GeoLines, ALongTrackComesOutAsOnePassWouldGiveIt) {
  Workspace ws;
  InitTables(ws);
  ws.Points.SetRowCount(3);
  ws.Points.SetCells(1, 1, {"W", "1", "Fuente", "40.8", "-3.9", ""});
  ws.Points.SetCells(1, 2, {"W", "2", "Collado", "40.81", "-3.91", ""});
  Track& track = ws.Tracks.emplace_back();
  const std::size_t block = kBlockSize;
  const std::size_t count = 3 * block + 10;
  const auto unreadable = [&](std::size_t i) {
    return (i >= block - 5 && i < block) ||          // the end of the first block
           (i >= 2 * block - 1 && i < 3 * block) ||  // the whole third block and the one before it
           i == 3 * block + 4;
  };
  const auto starts = [&](std::size_t i) {
    return i == 17 || i == block - 3 || i == 2 * block + 100 || i == 3 * block + 4;
  };
  std::vector<std::pair<std::int64_t, bool>> expected;  // row and segment start of each point kept
  bool breakPending = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string latitude = unreadable(i) ? "x" : std::to_string(40 + double(i) * 1e-6);
    track.AddPoint(latitude, "-3.5", "", kNoTime, starts(i));
    breakPending = breakPending || starts(i);
    if (unreadable(i)) continue;
    expected.emplace_back(2 + std::int64_t(i), breakPending);
    breakPending = false;
  }

  const std::vector<GeoLine> lines = CollectLines(ws);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, GeoLine::Kind::Waypoints);
  EXPECT_EQ(lines[1].kind, GeoLine::Kind::Track);
  EXPECT_EQ(lines[1].routeRow, 0);  // the route table lists the track alone
  std::vector<std::pair<std::int64_t, bool>> got;
  for (const GeoPoint& point : lines[1].points) got.emplace_back(point.row, point.newSegment);
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(got, expected);
  const GeoPoint& last = lines[1].points.back();
  EXPECT_DOUBLE_EQ(last.latitude, 40 + double(count - 1) * 1e-6);
  EXPECT_DOUBLE_EQ(last.longitude, -3.5);
}

}  // namespace
}  // namespace vialtrex
