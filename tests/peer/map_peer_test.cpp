// GDAL as the peer for the calibrated maps: every .map written from a
// hand-written CompeGPS .imp must tie each pixel of the .imp to the same
// place when GDAL reads it, in the projection and on the datum the .imp
// names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/peers.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::RunProcess;
using testing::TempFolder;

const std::string kMaps = std::string(VIALTREX_PEER_DATA) + "/maps/";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The shell command's standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

struct ImpPoint {
  double x, y;  // pixels
  double a, b;  // longitude and latitude, or easting and northing
  bool degrees;
};

// The "Pn=" lines of a fixture, read here without the converter.
std::vector<ImpPoint> PointsOf(const std::string& imp) {
  std::vector<ImpPoint> points;
  std::istringstream lines(imp);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 3 || line[0] != 'P' || line[1] < '0' || line[1] > '9') continue;
    ImpPoint p{};
    char zone[16] = {};
    if (std::sscanf(line.c_str(), "P%*d=%lf,%lf,%15[^,],%lf,%lf", &p.x, &p.y, zone, &p.a, &p.b) ==
        5) {
      p.degrees = std::string(zone) == "A";
      points.push_back(p);
    }
  }
  return points;
}

struct Case {
  std::string fixture;
  std::string geographic;  // the map datum's own latitude and longitude
  // Texts GDAL's description of the map's reference system must hold.
  std::vector<std::string> system;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.fixture; }

class MapPeer : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    VIALTREX_NEED_PEER("GDAL", "gdalinfo --version");
    // GDAL opens a .map only with its image: a small grey one stands in.
    std::string image = "P5\n4 3\n255\n" + std::string(12, '\x80');
    folder.Write("sierra.pgm", image);
  }
  TempFolder folder;
};

TEST_P(MapPeer, GdalReadsTheWrittenMapAsTheImpPlacesItsPoints) {
  const Case& c = GetParam();
  const std::string imp = ReadAll(kMaps + c.fixture + ".imp");
  const std::string source = folder.Write(c.fixture + ".imp", imp);
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, source}), 0);
  const std::string map = folder.path() + "Ozi/" + c.fixture + ".map";
  ASSERT_TRUE(folder.Exists("Ozi/" + c.fixture + ".map"));

  // The reference system is a WKT text inside the JSON: its quotes escaped.
  std::string info = Output("gdalinfo -json " + Quote(map));
  std::erase(info, '\\');
  for (const std::string& text : c.system) EXPECT_NE(info.find(text), std::string::npos) << text;

  const std::vector<ImpPoint> points = PointsOf(imp);
  ASSERT_GE(points.size(), 3u);
  std::string pixels;
  for (const ImpPoint& p : points) pixels += std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  folder.Write("pixels.txt", pixels);
  // Degrees come back on the map's own datum (all such fixtures are on
  // WGS 84); grid positions in the map's projection.
  const std::string target = points[0].degrees ? "-t_srs " + c.geographic + " " : "";
  std::istringstream placed(
      Output("gdaltransform " + target + Quote(map) + " < " + Quote(folder.path() + "pixels.txt")));
  for (const ImpPoint& p : points) {
    double a = 0, b = 0, z = 0;
    ASSERT_TRUE(placed >> a >> b >> z) << "pixel " << p.x << "," << p.y;
    const double tolerance = p.degrees ? 1e-7 : 0.01;
    EXPECT_NEAR(a, p.a, tolerance) << "pixel " << p.x << "," << p.y;
    EXPECT_NEAR(b, p.b, tolerance) << "pixel " << p.x << "," << p.y;
  }

  // The border's corners in degrees, which the .imp does not have, are
  // where GDAL puts the border's pixels.
  std::istringstream written(folder.Read("Ozi/" + c.fixture + ".map"));
  std::string line, corners;
  std::vector<std::pair<double, double>> degrees;
  while (std::getline(written, line)) {
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "MMPXY,%*d,%lf,%lf", &x, &y) == 2) {
      corners += std::to_string(x) + " " + std::to_string(y) + "\n";
    } else if (std::sscanf(line.c_str(), "MMPLL,%*d,%lf,%lf", &x, &y) == 2) {
      degrees.emplace_back(x, y);
    }
  }
  if (corners.empty()) return;
  folder.Write("corners.txt", corners);
  std::istringstream gdal(Output("gdaltransform -t_srs " + c.geographic + " " + Quote(map) + " < " +
                                 Quote(folder.path() + "corners.txt")));
  ASSERT_EQ(degrees.size(), 4u);
  for (const auto& [lon, lat] : degrees) {
    double a = 0, b = 0, z = 0;
    ASSERT_TRUE(gdal >> a >> b >> z);
    EXPECT_NEAR(lon, a, 1e-7);
    EXPECT_NEAR(lat, b, 1e-7);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MapPeer,
    ::testing::Values(
        Case{"utm_ed50",
             "EPSG:4230",
             {"European Datum 1950", "\"Longitude of natural origin\",-3",
              "\"Scale factor at natural origin\",0.9996,"}},
        Case{"latlon_wgs84", "EPSG:4326", {"World Geodetic System 1984", "GEOGCRS"}},
        Case{"mercator", "EPSG:4326", {"World Geodetic System 1984", "Mercator"}},
        Case{"transverse_mercator",
             "EPSG:4326",
             {"\"Latitude of natural origin\",49", "\"Longitude of natural origin\",-2",
              "\"Scale factor at natural origin\",0.9996012717", "\"False easting\",400000",
              "\"False northing\",-100000"}},
        Case{"lambert",
             "EPSG:4326",
             {"Lambert Conic Conformal (2SP)", "\"Latitude of false origin\",46.5",
              "\"Longitude of false origin\",3", "\"Latitude of 1st standard parallel\",44",
              "\"Latitude of 2nd standard parallel\",49", "\"Easting at false origin\",700000",
              "\"Northing at false origin\",6600000"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.fixture; });

}  // namespace
}  // namespace vialtrex
