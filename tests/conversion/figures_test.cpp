// Distances, climbs and times of routes and tracks, and the command line's
// table of them. The distances are GeographicLib's own, worked out with
// its GeodSolve tool:
//   printf '40.0 -3.0 40.01 -3.0\n40.01 -3.0 40.01 -2.99\n40.01 -2.99 40.0 -2.99\n' |
//     GeodSolve -i -p 6
// gives 1110.347287, 853.813989 and 1110.347287 m, 3074.508563 m in all.
#include "conversion/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cli/convert.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

// Three legs of one segment, then a point in a segment of its own far
// away: the jump between the segments is neither distance nor movement.
const std::string kWalk =
    "<?xml version=\"1.0\"?>\n"
    "<gpx version=\"1.1\" creator=\"prueba\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<trk><name>Vuelta</name><trkseg>\n"
    "<trkpt lat=\"40.0\" lon=\"-3.0\"><ele>1000</ele><time>2023-06-01T07:00:00Z</time></trkpt>\n"
    "<trkpt lat=\"40.01\" lon=\"-3.0\"><ele>1003</ele><time>2023-06-01T07:10:00Z</time></trkpt>\n"
    "<trkpt lat=\"40.01\" lon=\"-2.99\"><ele>1012</ele><time>2023-06-01T07:20:00Z</time></trkpt>\n"
    "<trkpt lat=\"40.0\" lon=\"-2.99\"><ele>990</ele><time>2023-06-01T07:30:00Z</time></trkpt>\n"
    "</trkseg><trkseg>\n"
    "<trkpt lat=\"40.5\" lon=\"-3.5\"><ele>990</ele><time>2023-06-01T07:31:40Z</time></trkpt>\n"
    "</trkseg></trk>\n"
    "</gpx>\n";

TEST(Figures, SummaryOfATrackAgreesWithGeographicLib) {
  TempFolder folder;
  const std::string path = folder.Write("vuelta.gpx", kWalk);
  std::ostringstream out, err;
  ASSERT_EQ(RunConvert({"--resumen", path}, out, err), 0) << err.str();
  const std::string text = out.str();
  const std::size_t title = text.find("Tipo\tNombre\t");
  ASSERT_NE(title, std::string::npos) << text;
  // Ascent: 1000 to 1012 (the 3 m on the way are below the threshold);
  // descent 1012 to 990. Moving: the three legs of ten minutes each.
  EXPECT_NE(text.find("Track\tVuelta\t5\t3.075\t12\t22\t990\t1012\t0:31:40\t0:30:00\n", title),
            std::string::npos)
      << text;
}

TEST(Figures, DistancesAlongALine) {
  GeoLine line;
  line.kind = GeoLine::Kind::Track;
  for (const auto& [lat, lon, start] : {std::tuple{40.0, -3.0, true},
                                        {40.01, -3.0, false},
                                        {40.01, -2.99, false},
                                        {40.0, -2.99, false},
                                        {40.5, -3.5, true}}) {
    GeoPoint point;
    point.latitude = lat;
    point.longitude = lon;
    point.newSegment = start;
    line.points.push_back(point);
  }
  const std::vector<double> along = DistancesAlong(line);
  const double expected[] = {0, 1110.347287, 1964.161276, 3074.508563, 3074.508563};
  ASSERT_EQ(along.size(), std::size(expected));
  for (std::size_t i = 0; i < along.size(); ++i) EXPECT_NEAR(along[i], expected[i], 1e-6) << i;
}

TEST(Figures, ClimbCountsOnlyChangesBeyondTheThreshold) {
  const double none = kNoAltitude;
  struct Case {
    std::vector<double> altitudes;
    double ascent, descent, lowest, highest;
  };
  const Case cases[] = {
      {{100, 104, 108}, 8, 0, 100, 108},            // a slow rise still counts whole
      {{100, 103, 100, 103, 100}, 0, 0, 100, 103},  // jitter does not
      {{100, 110, 104, 110}, 16, 6, 100, 110},      // a real dip does
      {{none, 100, none, 120}, 20, 0, 100, 120},    // points without altitude are passed over
      {{120, 115, 110, 100}, 0, 20, 100, 120},
  };
  for (const Case& c : cases) {
    GeoLine line;
    for (const double altitude : c.altitudes) {
      GeoPoint point;
      point.altitude = altitude;
      line.points.push_back(point);
    }
    const Figures figures = Measure(line);
    ASSERT_TRUE(figures.hasAltitude);
    EXPECT_DOUBLE_EQ(figures.ascent, c.ascent) << c.altitudes.size();
    EXPECT_DOUBLE_EQ(figures.descent, c.descent);
    EXPECT_DOUBLE_EQ(figures.lowest, c.lowest);
    EXPECT_DOUBLE_EQ(figures.highest, c.highest);
  }
  GeoLine flat;
  flat.points.resize(3);
  EXPECT_FALSE(Measure(flat).hasAltitude);
  EXPECT_FALSE(Measure(flat).hasTime);
}

TEST(Figures, RoutesWithoutAltitudesShowDashes) {
  TempFolder folder;
  const std::string path =
      folder.Write("r.rte",
                   "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                   "R,  1,Ida,,\r\n"
                   "W,  1,  1,  1,A,40.0,-3.0,38986.0, 0, 0, 3, 0, 65535,,0,0\r\n"
                   "W,  1,  2,  2,B,40.01,-3.0,38986.0, 0, 0, 3, 0, 65535,,0,0\r\n");
  std::ostringstream out, err;
  ASSERT_EQ(RunConvert({"--resumen", path}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("Ruta\tIda\t2\t1.110\t-\t-\t-\t-\t-\t-\n"), std::string::npos)
      << out.str();
}

// A GPX of a route and a track: each its row, and a last row of both
// together. The route's first leg is the track's (1110.347287 m above);
// the route's times make no duration, in its row or in the sum.
TEST(Figures, TheSummaryEndsWithEveryRouteAndTrackTogether) {
  std::string gpx = kWalk;
  gpx.insert(gpx.find("<trk>"),
             "<rte><name>Atajo</name>"
             "<rtept lat=\"40.0\" lon=\"-3.0\"><ele>900</ele>"
             "<time>2023-06-01T06:00:00Z</time></rtept>"
             "<rtept lat=\"40.01\" lon=\"-3.0\"><ele>950</ele>"
             "<time>2023-06-01T07:00:00Z</time></rtept></rte>\n");
  TempFolder folder;
  const std::string path = folder.Write("ambos.gpx", gpx);
  std::ostringstream out, err;
  ASSERT_EQ(RunConvert({"--resumen", path}, out, err), 0) << err.str();
  const std::string text = out.str();
  const std::size_t title = text.find("Tipo\tNombre\t");
  ASSERT_NE(title, std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find('\n', title) + 1),
            "Ruta\tAtajo\t2\t1.110\t50\t0\t900\t950\t-\t-\n"
            "Track\tVuelta\t5\t3.075\t12\t22\t990\t1012\t0:31:40\t0:30:00\n"
            "Todo\t\t7\t4.185\t62\t22\t900\t1012\t0:31:40\t0:30:00\n"
            "Convertidos 1 de 1 fichero.\n")
      << text;
}

}  // namespace
}  // namespace vialtrex
