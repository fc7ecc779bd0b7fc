// GPX is on WGS 84: points of OziExplorer and CompeGPS files on other
// datums reach the GPX that --gpx writes where GPSBabel, reading the same
// OziExplorer file, puts them, to a metre, in Spain, Germany, the UK and
// beyond. GPSBabel's output is parsed here on its own terms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "conversion/geo_lines.h"
#include "conversion/opening.h"
#include "testkit/peers.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempFolder;

const std::string kConvert = VIALTREX_CONVERT;

struct LatLon {
  double lat, lon;
};

// Every lat="..." lon="..." pair of a GPX, in order.
std::vector<LatLon> Positions(const std::string& gpx) {
  std::vector<LatLon> positions;
  for (std::size_t at = gpx.find(" lat=\""); at != std::string::npos;
       at = gpx.find(" lat=\"", at + 1)) {
    const std::size_t lon = gpx.find(" lon=\"", at);
    if (lon == std::string::npos) break;
    positions.push_back({std::atof(gpx.c_str() + at + 6), std::atof(gpx.c_str() + lon + 6)});
  }
  return positions;
}

double Metres(LatLon a, LatLon b) {
  constexpr double kRadius = 6371000, kRad = std::numbers::pi / 180;
  const double dLat = (b.lat - a.lat) * kRad;
  const double dLon = (b.lon - a.lon) * kRad * std::cos((a.lat + b.lat) / 2 * kRad);
  return kRadius * std::hypot(dLat, dLon);
}

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", value);
  return text;
}

// "43.2070666ºN 4.8734895ºW" as CompeGPS writes it.
std::string CompeDegrees(double lat, double lon) {
  return Degrees(std::fabs(lat)) + "\xBA" + (lat < 0 ? "S " : "N ") + Degrees(std::fabs(lon)) +
         "\xBA" + (lon < 0 ? "W" : "E");
}

std::string OziWaypoints(const std::string& datum, LatLon p) {
  return "OziExplorer Waypoint File Version 1.1\r\n" + datum +
         "\r\nReserved 2\r\nReserved 3\r\n1,PUNTO," + Degrees(p.lat) + "," + Degrees(p.lon) +
         ",38986.6974105,0,1,3,0,65535,,0,0,0,-777,6,0,17\r\n";
}

struct Place {
  const char* where;
  const char* datum;          // as the file names it
  const char* gpsbabelDatum;  // GPSBabel's name for the same datum
  LatLon point;
};

const Place kPlaces[] = {
    {"Naranjo de Bulnes", "European 1950", "European 1950", {43.2070666, -4.8734895}},
    {"Mulhacén", "ED50", "European 1950", {37.0532840, -3.3110970}},
    {"Zugspitze", "European 1950", "European 1950", {47.4211000, 10.9853000}},
    {"Brocken", "Pulkovo 1942", "Pulkovo 1942", {51.7991000, 10.6156000}},
    {"Ben Nevis", "Ord Srvy Grt Britn", "OSGB 36", {56.7969000, -5.0036000}},
    {"Snowdon", "OSGB 1936", "OSGB 36", {53.0685000, -4.0763000}},
    {"Matterhorn", "CH-1903", "CH-1903", {45.9763000, 7.6586000}},
    {"Carrauntoohil", "Ireland 1965", "Ireland 1965", {51.9993000, -9.7428000}},
    {"Mount Whitney", "NAD27 CONUS", "NAD27 CONUS", {36.5785000, -118.2923000}},
    {"Madrid", "WGS 72", "WGS 72", {40.4168000, -3.7038000}},
    {"Denver", "NAD83", "NAD83", {39.7392000, -104.9903000}},
};

class DatumPeer : public ::testing::Test {
 protected:
  void SetUp() override { VIALTREX_NEED_PEER("GPSBabel", "gpsbabel -V"); }

  // Where GPSBabel puts the point of an OziExplorer waypoint file.
  static LatLon GpsbabelPosition(const TempFolder& folder, const Place& place) {
    const std::string in =
        folder.Write("babel.wpt", OziWaypoints(place.gpsbabelDatum, place.point));
    const std::string out = folder.path() + "babel.gpx";
    EXPECT_EQ(RunProcess({"gpsbabel", "-i", "ozi", "-f", in, "-o", "gpx", "-F", out}), 0);
    const std::vector<LatLon> positions = Positions(ReadBytes(out));
    EXPECT_EQ(positions.size(), 1u) << place.where;
    return positions.empty() ? LatLon{0, 0} : positions[0];
  }
};

// The same point as an OziExplorer waypoint, route point and track point,
// and as a CompeGPS waypoint: each GPX within a metre of GPSBabel's.
TEST_F(DatumPeer, EveryInputFormatLandsWhereGpsbabelPutsIt) {
  for (const Place& place : kPlaces) {
    TempFolder folder;
    const LatLon expected = GpsbabelPosition(folder, place);
    const std::string datum = place.datum;
    const std::string lat = Degrees(place.point.lat), lon = Degrees(place.point.lon);
    const std::pair<const char*, std::string> inputs[] = {
        {"p.wpt", OziWaypoints(datum, place.point)},
        {"r.rte", "OziExplorer Route File Version 1.0\r\n" + datum +
                      "\r\nReserved 1\r\nReserved 2\r\nR,  1,R1,,255\r\nW,1,1,,PUNTO," + lat + "," +
                      lon + ",,0,1,3,0,65535,,0,0\r\n"},
        {"t.plt", "OziExplorer Track Point File Version 2.1\r\n" + datum +
                      "\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,T,0,0,2,8421376\r\n1\r\n" +
                      lat + "," + lon + ",0,-777,,,\r\n"},
        {"c.wpt", "G  " + datum + "\r\nU  1\r\nW  PUNTO A " +
                      CompeDegrees(place.point.lat, place.point.lon) +
                      " 27-MAR-62 00:00:00 0.000000\r\n"},
    };
    for (const auto& [name, bytes] : inputs) {
      const std::string path = folder.Write(name, bytes);
      ASSERT_EQ(RunProcess({kConvert, "--gpx", path}), 0) << place.where << " " << name;
      const std::string base = std::string(name).substr(0, 1);
      const std::vector<LatLon> got = Positions(folder.Read("Gpx/" + base + ".gpx"));
      ASSERT_EQ(got.size(), 1u) << place.where << " " << name;
      EXPECT_LT(Metres(got[0], expected), 1.0)
          << place.where << " " << name << ": " << got[0].lat << "," << got[0].lon << " vs "
          << expected.lat << "," << expected.lon;
    }
  }
}

// The map pane draws the same points as the GPX: the lines it is drawn
// from, read from an OziExplorer route and track and a CompeGPS route on
// each datum, hold each point within a metre of GPSBabel's position. The
// track's second point is near enough the first to take its shift again.
TEST_F(DatumPeer, TheMapPaneDrawsWhereGpsbabelPutsIt) {
  for (const Place& place : kPlaces) {
    TempFolder folder;
    const LatLon expected = GpsbabelPosition(folder, place);
    Place near = place;
    near.point = {place.point.lat + 0.0093, place.point.lon - 0.0097};
    const LatLon nearExpected = GpsbabelPosition(folder, near);
    const std::string datum = place.datum;
    const std::string lat = Degrees(place.point.lat), lon = Degrees(place.point.lon);
    const struct {
      const char* name;
      std::string bytes;
      bool track;
    } inputs[] = {
        {"r.rte",
         "OziExplorer Route File Version 1.0\r\n" + datum +
             "\r\nReserved 1\r\nReserved 2\r\nR,  1,R1,,255\r\nW,1,1,,PUNTO," + lat + "," + lon +
             ",,0,1,3,0,65535,,0,0\r\n",
         false},
        {"t.plt",
         "OziExplorer Track Point File Version 2.1\r\n" + datum +
             "\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,T,0,0,2,8421376\r\n2\r\n" + lat +
             "," + lon + ",0,-777,,,\r\n" + Degrees(near.point.lat) + "," +
             Degrees(near.point.lon) + ",0,-777,,,\r\n",
         true},
        {"c.rte",
         "G  " + datum + "\r\nU  1\r\nR  16711680,R1,1,-1\r\nW  PUNTO A " +
             CompeDegrees(place.point.lat, place.point.lon) + " 27-MAR-62 00:00:00 0.000000\r\n",
         false},
    };
    for (const auto& input : inputs) {
      Workspace ws;
      InitTables(ws);
      const std::string path = folder.Write(input.name, input.bytes);
      const OpenResult result = input.track ? OpenTrackFile(ws, path) : OpenRouteFile(ws, path);
      ASSERT_EQ(result.status, OpenStatus::Converted) << place.where << " " << input.name;
      const std::vector<GeoLine> lines = CollectLines(ws);
      ASSERT_EQ(lines.size(), 1u) << place.where << " " << input.name;
      const std::vector<LatLon> expectedPoints =
          input.track ? std::vector<LatLon>{expected, nearExpected} : std::vector<LatLon>{expected};
      ASSERT_EQ(lines[0].points.size(), expectedPoints.size()) << place.where << " " << input.name;
      for (std::size_t i = 0; i < expectedPoints.size(); ++i) {
        const LatLon got{lines[0].points[i].latitude, lines[0].points[i].longitude};
        EXPECT_LT(Metres(got, expectedPoints[i]), 1.0)
            << place.where << " " << input.name << " point " << i << ": " << got.lat << ","
            << got.lon << " vs " << expectedPoints[i].lat << "," << expectedPoints[i].lon;
      }
      EXPECT_EQ(UnknownDatum(ws), "") << place.where << " " << input.name;
    }
  }
}

// The first line a shell command prints.
std::string FirstLineOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  return read ? line : "";
}

// A CompeGPS file in UTM on European 1950: the easting and northing come
// from GeographicLib's own projection tool on the datum's ellipsoid, and
// the GPX must put the point where GPSBabel puts its degrees.
TEST_F(DatumPeer, CompeUtmOnEuropean1950) {
  VIALTREX_NEED_PEER("TransverseMercatorProj", "TransverseMercatorProj --version");
  const struct {
    const Place& place;
    const char* zone;
    int centralMeridian;
  } cases[] = {{kPlaces[0], "30T", -3}, {kPlaces[2], "32T", 9}};
  for (const auto& c : cases) {
    TempFolder folder;
    const LatLon expected = GpsbabelPosition(folder, c.place);
    double x = 0, y = 0;
    const std::string projected =
        FirstLineOf("echo '" + Degrees(c.place.point.lat) + " " + Degrees(c.place.point.lon) +
                    "' | TransverseMercatorProj -k 0.9996 -e 6378388 1/297 -p 4 -l " +
                    std::to_string(c.centralMeridian));
    ASSERT_EQ(std::sscanf(projected.c_str(), "%lf %lf", &x, &y), 2) << projected;
    char line[128];
    std::snprintf(line, sizeof line, "W  PUNTO %s %.3f %.3f 27-MAR-62 00:00:00 0.000000\r\n",
                  c.zone, x + 500000, y);
    const std::string path =
        folder.Write("u.wpt", "G  European 1950\r\nU  0\r\n" + std::string(line));
    ASSERT_EQ(RunProcess({kConvert, "--gpx", path}), 0) << c.place.where;
    const std::vector<LatLon> got = Positions(folder.Read("Gpx/u.gpx"));
    ASSERT_EQ(got.size(), 1u) << c.place.where;
    EXPECT_LT(Metres(got[0], expected), 1.0) << c.place.where << ": " << line;
  }
}

// A summit whose two positions anyone can check on a map: GPSBabel puts it
// 161.8 m from where its European 1950 degrees would fall on WGS 84.
TEST_F(DatumPeer, NaranjoDeBulnesMovesAbout160Metres) {
  TempFolder folder;
  const std::string path = folder.Write("n.wpt", OziWaypoints("European 1950", kPlaces[0].point));
  ASSERT_EQ(RunProcess({kConvert, "--gpx", path}), 0);
  const std::vector<LatLon> got = Positions(folder.Read("Gpx/n.gpx"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_LT(Metres(got[0], {43.205943, -4.874757}), 1.0);
  EXPECT_NEAR(Metres(got[0], kPlaces[0].point), 161.8, 1.0);
}

}  // namespace
}  // namespace vialtrex
