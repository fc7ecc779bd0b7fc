// GPSBabel and GDAL against KML: every KML vialtrex-convert writes,
// GPSBabel reads with the names, positions, altitudes and times of the
// source as GPSBabel reads that, and ogrinfo lists the features it should,
// from the KML and from the KMZ. The other way, KML as Google My Maps and
// Google Earth export it becomes the GPX that holds what GPSBabel reads
// from the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "peer/gpx_model.h"
#include "testkit/peers.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempFolder;
using namespace peer;

const std::string kData = VIALTREX_PEER_DATA;

// Standard output of a shell command.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  pclose(pipe);
  return text;
}

// ogrinfo's layers with their feature counts, in its order.
std::vector<std::pair<std::string, int>> Layers(const std::string& path) {
  const std::string text = Output("ogrinfo -ro -al -so '" + path + "' 2>/dev/null");
  std::vector<std::pair<std::string, int>> layers;
  std::size_t at = 0;
  while ((at = text.find("Layer name: ", at)) != std::string::npos) {
    at += 12;
    const std::string name = text.substr(at, text.find('\n', at) - at);
    const std::size_t count = text.find("Feature Count: ", at);
    layers.emplace_back(name, count == std::string::npos ? -1 : std::atoi(&text[count + 15]));
  }
  return layers;
}

// GPSBabel's tracks by name, each name's segments in order.
std::map<std::string, std::vector<std::vector<Point>>> TracksByName(const Gpx& gpx) {
  std::map<std::string, std::vector<std::vector<Point>>> tracks;
  for (const Line& track : gpx.tracks) {
    auto& segments = tracks[Trimmed(track.name)];
    segments.insert(segments.end(), track.segments.begin(), track.segments.end());
  }
  return tracks;
}

class KmlPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    VIALTREX_NEED_PEER("GPSBabel", "gpsbabel -V");
    VIALTREX_NEED_PEER("ogrinfo", "ogrinfo --version");
  }

  // What GPSBabel reads from `path` as `format`; `kind` (-w, -t) for
  // the formats that hold one kind per file.
  Gpx Read(const std::string& format, const std::string& path, const std::string& kind = "-w") {
    const std::string out = folder.path() + "leido.gpx";
    std::vector<std::string> args = {"gpsbabel", "-i", format, "-f", path, "-o", "gpx", "-F", out};
    if (format != "kml" && format != "gpx") args.insert(args.begin() + 1, kind);
    EXPECT_EQ(RunProcess(args), 0) << path;
    return GpxModel::Parse(ReadBytes(out));
  }

  TempFolder folder;
};

TEST_F(KmlPeer, GpsbabelAndGdalReadTheKmlWrittenAsTheSource) {
  const std::string source = folder.path() + "Mixto.gpx";
  testing::WriteBytes(source, ReadBytes(kData + "/mixto.gpx"));
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, "--kml", "--kmz", source}), 0);
  const std::string kml = folder.path() + "Kml/Mixto.kml";
  ASSERT_EQ(RunProcess({"xmllint", "--noout", kml}), 0);

  const Gpx want = Read("gpx", source);
  const Gpx got = Read("kml", kml);
  // The waypoints, then each route's points, which the KML shows as
  // placemarks beside the route's line.
  std::vector<Point> points = want.waypoints;
  for (const Line& route : want.routes) {
    const std::vector<Point> routePoints = AllPoints(route);
    points.insert(points.end(), routePoints.begin(), routePoints.end());
  }
  ASSERT_EQ(got.waypoints.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    ExpectSamePoint(got.waypoints[i], points[i], true, true, "waypoint");
  }
  // GPSBabel reads a route's line as a track, and each gx:Track of a
  // gx:MultiTrack as a track of its own.
  const auto tracks = TracksByName(got);
  for (const Line& route : want.routes) {
    const auto found = tracks.find(route.name);
    ASSERT_NE(found, tracks.end()) << route.name;
    ASSERT_EQ(found->second.size(), 1u);
    const std::vector<Point> routePoints = AllPoints(route);
    ASSERT_EQ(found->second[0].size(), routePoints.size());
    for (std::size_t i = 0; i < routePoints.size(); ++i) {
      Point position = routePoints[i];
      position.name.clear();
      ExpectSamePoint(found->second[0][i], position, true, false, route.name);
    }
  }
  for (const Line& track : want.tracks) {
    const auto found = tracks.find(track.name);
    ASSERT_NE(found, tracks.end()) << track.name;
    ASSERT_EQ(found->second.size(), track.segments.size()) << track.name;
    for (std::size_t s = 0; s < track.segments.size(); ++s) {
      ASSERT_EQ(found->second[s].size(), track.segments[s].size());
      for (std::size_t i = 0; i < track.segments[s].size(); ++i) {
        ExpectSamePoint(found->second[s][i], track.segments[s][i], true, true, track.name);
      }
    }
  }

  // One layer per folder: the waypoints, the routes' folder (empty), each
  // route's line with its points, the tracks.
  std::vector<std::pair<std::string, int>> layers = {{"Waypoints", 5}, {"Rutas", 0}};
  for (const Line& route : want.routes) {
    layers.emplace_back(route.name, 1 + static_cast<int>(AllPoints(route).size()));
  }
  layers.emplace_back("Tracks", 2);
  EXPECT_EQ(Layers(kml), layers);
  EXPECT_EQ(Layers(folder.path() + "Kml/Mixto.kmz"), layers);
}

TEST_F(KmlPeer, GpsbabelReadsTheKmlOfOziFilesWithTheirPoints) {
  ASSERT_EQ(RunProcess({"gpsbabel", "-t", "-i", "gpx", "-f", kData + "/track.gpx", "-o", "ozi",
                        "-F", folder.path() + "Camino.plt"}),
            0);
  ASSERT_EQ(RunProcess({"gpsbabel", "-w", "-i", "gpx", "-f", kData + "/mixto.gpx", "-o", "ozi",
                        "-F", folder.path() + "Puntos.wpt"}),
            0);
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, "--kml", folder.path() + "Camino.plt",
                        folder.path() + "Puntos.wpt"}),
            0);
  const Gpx oziTrack = Read("ozi", folder.path() + "Camino.plt", "-t");
  const Gpx kmlTrack = Read("kml", folder.path() + "Kml/Camino.kml");
  const auto want = Segments(oziTrack);
  const auto got = Segments(kmlTrack);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t s = 0; s < want.size(); ++s) {
    ASSERT_EQ(got[s].size(), want[s].size());
    for (std::size_t i = 0; i < want[s].size(); ++i) {
      ExpectSamePoint(got[s][i], want[s][i], true, true, "Camino.plt");
    }
  }
  const Gpx oziPoints = Read("ozi", folder.path() + "Puntos.wpt");
  const Gpx kmlPoints = Read("kml", folder.path() + "Kml/Puntos.kml");
  ASSERT_EQ(kmlPoints.waypoints.size(), oziPoints.waypoints.size());
  for (std::size_t i = 0; i < oziPoints.waypoints.size(); ++i) {
    ExpectSamePoint(kmlPoints.waypoints[i], oziPoints.waypoints[i], false, false, "Puntos.wpt");
  }
}

// Google My Maps: folders of placemarks, style maps, lines one vertex a
// line, a polygon. Google Earth: a pin with its view, a gx:Track with
// extended data, a gx:MultiTrack, a measured path and a MultiGeometry.
// What GPSBabel reads of each is in the GPX: the points as waypoints, the
// lines as routes, the gx:Tracks as tracks. GPSBabel passes over the
// MultiGeometry's point, which is read here too, and reads the polygon,
// which is no GPS data and is passed over here.
TEST_F(KmlPeer, MapProgramsKmlBecomesTheGpxGpsbabelReads) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"mymaps", {}},
      {"earth", {"Aparcamiento y acceso"}},
  };
  for (const auto& [name, onlyHere] : cases) {
    SCOPED_TRACE(name);
    const std::string source = folder.path() + name + ".kml";
    testing::WriteBytes(source, ReadBytes(kData + "/" + name + ".kml"));
    ASSERT_EQ(RunProcess({VIALTREX_CONVERT, "--gpx", source}), 0);
    const Gpx want = Read("kml", source);
    const Gpx got = GpxModel::Parse(ReadBytes(folder.path() + "Gpx/" + name + ".gpx"));

    ASSERT_EQ(got.waypoints.size(), want.waypoints.size() + onlyHere.size());
    for (std::size_t i = 0; i < want.waypoints.size(); ++i) {
      ExpectSamePoint(got.waypoints[i], want.waypoints[i], true, true, "waypoint");
    }
    for (std::size_t i = 0; i < onlyHere.size(); ++i) {
      EXPECT_EQ(got.waypoints[want.waypoints.size() + i].name, onlyHere[i]);
    }
    const auto tracks = TracksByName(want);
    std::size_t matched = 0;
    for (const Line& route : got.routes) {
      const auto found = tracks.find(route.name);
      ASSERT_NE(found, tracks.end()) << route.name;
      ++matched;
      const std::vector<Point> points = AllPoints(route);
      ASSERT_EQ(found->second.size(), 1u);
      ASSERT_EQ(points.size(), found->second[0].size()) << route.name;
      for (std::size_t i = 0; i < points.size(); ++i) {
        Point position = points[i];
        position.name.clear();  // named here as GPSBabel names a route's points
        ExpectSamePoint(position, found->second[0][i], true, false, route.name);
      }
    }
    for (const Line& track : got.tracks) {
      const auto found = tracks.find(track.name);
      ASSERT_NE(found, tracks.end()) << track.name;
      ++matched;
      ASSERT_EQ(track.segments.size(), found->second.size()) << track.name;
      for (std::size_t s = 0; s < track.segments.size(); ++s) {
        ASSERT_EQ(track.segments[s].size(), found->second[s].size());
        for (std::size_t i = 0; i < track.segments[s].size(); ++i) {
          ExpectSamePoint(track.segments[s][i], found->second[s][i], true, true, track.name);
        }
      }
    }
    // Every line GPSBabel reads but the polygon.
    EXPECT_EQ(matched + (tracks.count("Zona de acampada") ? 1 : 0), tracks.size());
  }
}

}  // namespace
}  // namespace vialtrex
