// GPSBabel against the GPX bridge: a GPX that GPSBabel wrote becomes
// OziExplorer files that GPSBabel reads back with the same points; the GPX
// that vialtrex-convert writes, GPSBabel reads with the points of the
// OziExplorer and CompeGPS files it came from, and xmllint finds it well
// formed. GPSBabel's GPX is parsed here with expat on its own terms.
#include <gtest/gtest.h>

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

// GoogleTest builds a new fixture object for each test, so the two tests don't share a `folder`
// member and can reuse file names such as leido.gpx.
class GpxPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    VIALTREX_NEED_PEER("GPSBabel", "gpsbabel -V");
    VIALTREX_NEED_PEER("xmllint", "xmllint --version");
  }

  // What GPSBabel reads from `path` with `flag` (-w, -r, -t) as `format`.
  Gpx Read(const std::string& flag, const std::string& format, const std::string& path) {
    // Each call writes the same leido.gpx, which is harmless because the file is parsed into a Gpx
    // value before the call returns. Results of earlier calls stay valid.
    const std::string out = folder.path() + "leido.gpx";
    // EXPECT rather than ASSERT: GoogleTest's ASSERT macros return without a value, which a
    // function returning Gpx can't do. After a failed run the parse below still goes ahead.
    EXPECT_EQ(RunProcess({"gpsbabel", flag, "-i", format, "-f", path, "-o", "gpx", "-F", out}), 0)
        << path;
    return GpxModel::Parse(ReadBytes(out));
  }

  TempFolder folder;
};

TEST_F(GpxPeer, ItsGpxBecomesOziFilesWithTheSamePoints) {
  // GPSBabel writes the fixture: waypoints, two routes, two tracks with
  // segments, in all four hemispheres, with accents, altitudes and times.
  const std::string source = folder.path() + "Mixto.gpx";
  ASSERT_EQ(RunProcess({"gpsbabel", "-i", "gpx", "-f", kData + "/mixto.gpx", "-o", "gpx,gpxver=1.1",
                        "-F", source}),
            0);
  // The expected points come straight from the file handed to the converter, not through Read, so
  // no second GPSBabel pass stands between them and the source.
  const Gpx want = GpxModel::Parse(ReadBytes(source));
  ASSERT_EQ(want.waypoints.size(), 5u);
  ASSERT_EQ(want.routes.size(), 2u);
  // The list of .plt paths further down has two entries and is indexed by track, so this count
  // also keeps that loop inside it.
  ASSERT_EQ(want.tracks.size(), 2u);

  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, source}), 0);
  // Compared byte for byte: the converter has to leave the GPX source as it was, not write an
  // equivalent one.
  EXPECT_EQ(ReadBytes(folder.path() + "Gpx/Mixto.gpx"), ReadBytes(source));

  const Gpx waypoints = Read("-w", "ozi", folder.path() + "Ozi/Mixto.wpt");
  ASSERT_EQ(waypoints.waypoints.size(), want.waypoints.size());
  for (std::size_t i = 0; i < want.waypoints.size(); ++i) {
    ExpectSamePoint(waypoints.waypoints[i], want.waypoints[i], true, true, "waypoint");
  }

  // A route file holds no altitudes; GPSBabel reads its points as one route
  // among the empty route records.
  for (std::size_t r = 0; r < want.routes.size(); ++r) {
    // Route files count from 1: r = 0 reads Mixto_R1.rte and r = 1 reads Mixto_R2.rte.
    const std::string path = folder.path() + "Ozi/Mixto_R" + std::to_string(r + 1) + ".rte";
    std::vector<Point> got;
    std::string name;
    for (const Line& route : Read("-r", "ozi", path).routes) {
      const std::vector<Point> points = AllPoints(route);
      // Takes the name from a record that has points, so the name of an empty record never stands
      // in for the route's.
      if (!points.empty() && name.empty()) name = route.name;
      got.insert(got.end(), points.begin(), points.end());
    }
    const std::vector<Point> expected = AllPoints(want.routes[r]);
    EXPECT_EQ(Trimmed(name), want.routes[r].name);
    ASSERT_EQ(got.size(), expected.size()) << path;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ExpectSamePoint(got[i], expected[i], false, true, path);
    }
  }

  // Unlike the routes, the first track has the plain name and numbering shows from the second,
  // _T2.
  const char* tracks[] = {"Ozi/Mixto.plt", "Ozi/Mixto_T2.plt"};
  for (std::size_t t = 0; t < want.tracks.size(); ++t) {
    const Gpx got = Read("-t", "ozi", folder.path() + tracks[t]);
    ASSERT_FALSE(got.tracks.empty());
    EXPECT_EQ(got.tracks[0].name, want.tracks[t].name);
    // GPSBabel may return one source track as several, so the segments are flattened first.
    // Segment s then lines up with segment s of the source, whichever track it came back in.
    const auto segments = Segments(got);
    ASSERT_EQ(segments.size(), want.tracks[t].segments.size()) << tracks[t];
    for (std::size_t s = 0; s < segments.size(); ++s) {
      ASSERT_EQ(segments[s].size(), want.tracks[t].segments[s].size());
      for (std::size_t i = 0; i < segments[s].size(); ++i) {
        ExpectSamePoint(segments[s][i], want.tracks[t].segments[s][i], true, true, tracks[t]);
      }
    }
  }
}

TEST_F(GpxPeer, ReadsTheGpxVialtrexWritesFromOziAndCompeFiles) {
  // OziExplorer files GPSBabel writes from the fixture, and CompeGPS files
  // written here by hand with the same waypoints and track.
  const std::string fixture = kData + "/mixto.gpx";
  ASSERT_EQ(RunProcess({"gpsbabel", "-w", "-i", "gpx", "-f", fixture, "-o", "ozi", "-F",
                        folder.path() + "Puntos.wpt"}),
            0);
  // The nuketypes filter drops the routes before the .plt is written, leaving the tracks as its
  // input.
  ASSERT_EQ(RunProcess({"gpsbabel", "-t", "-i", "gpx", "-f", fixture, "-x", "nuketypes,routes",
                        "-o", "ozi", "-F", folder.path() + "Camino.plt"}),
            0);
  ASSERT_EQ(RunProcess({"gpsbabel", "-r", "-i", "gpx", "-f", fixture, "-o", "ozi", "-F",
                        folder.path() + "Ruta.rte"}),
            0);
  // The CompeGPS files share the names Puntos.wpt and Camino with the OziExplorer ones. Their own
  // folder keeps both the sources and the Gpx output beside them from overwriting each other.
  folder.MakeFolder("c");
  // The literals break between \xBA and E because a hex escape takes every hex digit that follows:
  // "\xBAE" would be read as one escape. N, S and W are no hex digits and can follow directly.
  folder.Write("c/Puntos.wpt",
               testing::CrLf({"G  WGS 84", "U  1",
                              "W  Fuente_Norte A 40.2511230000\xBAN "
                              "5.2669870000\xBAW 27-MAR-62 00:00:00 0.000000 Ca\xF1o",
                              "W  Sur A 33.8688200000\xBAS 151.2092900000\xBA"
                              "E 27-MAR-62 00:00:00 0.000000 Puerto"}));
  // The letter after the time marks segments: N starts one, s continues it. N, s, N therefore
  // gives two segments, of two points and one, as checked at the end.
  folder.Write("c/Camino.trk",
               testing::CrLf({"G  WGS 84", "U  1",
                              "T  A 40.793811\xBAN 3.987611\xBAW 01-JUN-23 07:00:00 N 1840.5 0.0 "
                              "0.0 0.0 0 -1000.0 -1.0 -1 -1.0 -1.0",
                              "T  A 40.794120\xBAN 3.988042\xBAW 01-JUN-23 07:00:13 s 1846.2 0.0 "
                              "0.0 0.0 0 -1000.0 -1.0 -1 -1.0 -1.0",
                              "T  A 33.868820\xBAS 151.209290\xBA"
                              "E 01-JUN-23 23:59:58 N -2.7 0.0 0.0 0.0 0 -1000.0 -1.0 -1 -1.0 "
                              "-1.0"}));
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, "--gpx", folder.path() + "Puntos.wpt",
                        folder.path() + "Camino.plt", folder.path() + "Ruta.rte",
                        folder.path() + "c/Puntos.wpt", folder.path() + "c/Camino.trk"}),
            0);
  for (const char* written : {"Gpx/Puntos.gpx", "Gpx/Camino.gpx", "Gpx/Ruta.gpx",
                              "c/Gpx/Puntos.gpx", "c/Gpx/Camino.gpx"}) {
    // EXPECT lets the loop go on, so one run reports every malformed file.
    EXPECT_EQ(RunProcess({"xmllint", "--noout", folder.path() + written}), 0) << written;
  }

  // The OziExplorer sources as GPSBabel reads them, point for point.
  const Gpx oziPoints = Read("-w", "ozi", folder.path() + "Puntos.wpt");
  const Gpx gpxPoints = Read("-w", "gpx", folder.path() + "Gpx/Puntos.gpx");
  ASSERT_EQ(gpxPoints.waypoints.size(), oziPoints.waypoints.size());
  for (std::size_t i = 0; i < oziPoints.waypoints.size(); ++i) {
    ExpectSamePoint(gpxPoints.waypoints[i], oziPoints.waypoints[i], false, false, "Puntos.wpt");
  }
  const Gpx oziRoute = Read("-r", "ozi", folder.path() + "Ruta.rte");
  const Gpx gpxRoute = Read("-r", "gpx", folder.path() + "Gpx/Ruta.gpx");
  std::vector<Point> oziRoutePoints;
  // Points are gathered across route records on both sides, since the records GPSBabel makes of
  // the .rte need not match the routes in the GPX. Only the GPX's own route count is checked.
  for (const Line& route : oziRoute.routes) {
    const auto points = AllPoints(route);
    oziRoutePoints.insert(oziRoutePoints.end(), points.begin(), points.end());
  }
  std::vector<Point> gpxRoutePoints;
  for (const Line& route : gpxRoute.routes) {
    const auto points = AllPoints(route);
    gpxRoutePoints.insert(gpxRoutePoints.end(), points.begin(), points.end());
  }
  EXPECT_EQ(gpxRoute.routes.size(), 2u);
  ASSERT_EQ(gpxRoutePoints.size(), oziRoutePoints.size());
  for (std::size_t i = 0; i < oziRoutePoints.size(); ++i) {
    ExpectSamePoint(gpxRoutePoints[i], oziRoutePoints[i], false, false, "Ruta.rte");
  }
  const Gpx oziTrack = Read("-t", "ozi", folder.path() + "Camino.plt");
  const Gpx gpxTrack = Read("-t", "gpx", folder.path() + "Gpx/Camino.gpx");
  // The GPX must hold a single track with all the segments, while GPSBabel's reading of the .plt
  // may spread them over several tracks. Hence tracks[0].segments on one side and Segments() on
  // the other.
  ASSERT_EQ(gpxTrack.tracks.size(), 1u);
  const auto want = Segments(oziTrack);
  const auto got = gpxTrack.tracks[0].segments;
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t s = 0; s < want.size(); ++s) {
    ASSERT_EQ(got[s].size(), want[s].size());
    for (std::size_t i = 0; i < want[s].size(); ++i) {
      ExpectSamePoint(got[s][i], want[s][i], true, true, "Camino.plt");
    }
  }

  // The CompeGPS sources hold what was written above.
  const Gpx compePoints = Read("-w", "gpx", folder.path() + "c/Gpx/Puntos.gpx");
  ASSERT_EQ(compePoints.waypoints.size(), 2u);
  // The underscore in Fuente_Norte comes back as a space, and 5.266987 W as -5.266987. Point's
  // defaults fill the fields left out here.
  ExpectSamePoint(compePoints.waypoints[0], {"Fuente Norte", 40.251123, -5.266987}, false, false,
                  "c/Puntos.wpt");
  ExpectSamePoint(compePoints.waypoints[1], {"Sur", -33.86882, 151.20929}, false, false,
                  "c/Puntos.wpt");
  const Gpx compeTrack = Read("-t", "gpx", folder.path() + "c/Gpx/Camino.gpx");
  ASSERT_EQ(compeTrack.tracks.size(), 1u);
  ASSERT_EQ(compeTrack.tracks[0].segments.size(), 2u);
  const std::vector<Point> compe = AllPoints(compeTrack.tracks[0]);
  ASSERT_EQ(compe.size(), 3u);
  // Index 1 is the last point of the first segment. 01-JUN-23 07:00:13 must come back as that time
  // in UTC, within a second, and the altitude within a foot of 1846.2.
  ExpectSamePoint(compe[1],
                  {"", 40.79412, -3.988042, true, 1846.2, ParseTime("2023-06-01T07:00:13")}, true,
                  true, "c/Camino.trk");
  // The lone point of the second segment: S turns the latitude negative, E leaves the longitude
  // positive, and an altitude below zero keeps its sign. At 23:59:58, a shift of a few seconds
  // would also change the date.
  ExpectSamePoint(compe[2],
                  {"", -33.86882, 151.20929, true, -2.7, ParseTime("2023-06-01T23:59:58")}, true,
                  true, "c/Camino.trk");
}

}  // namespace
}  // namespace vialtrex
