// GPSBabel as an independent reader and writer of the OziExplorer formats:
// what it writes, vialtrex-convert must turn into CompeGPS files with the
// same names and coordinates; what vialtrex-convert writes, it must read
// back as the same points. The files are parsed here on their own terms,
// not with the converter's readers.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/peers.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempFolder;

const std::string kData = VIALTREX_PEER_DATA;

// Windows-1252 bytes as UTF-8, for comparing with GPX text.
std::string Utf8FromCp1252(const std::string& bytes) {
  static const char16_t kHigh[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string text;
  for (const unsigned char c : bytes) {
    const char32_t code = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

struct Point {
  std::string name;  // UTF-8
  double lat = 0, lon = 0;
};

struct Route {
  std::string name;
  std::vector<Point> points;
};

struct Gpx {
  std::vector<Point> waypoints;
  std::vector<Route> routes;
};

std::string XmlText(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  return text;
}

// The text between `open` and the next `close` at or after `from`; empty
// and `from` at npos when there is none.
std::string Between(const std::string& text, const std::string& open, const std::string& close,
                    std::size_t& from) {
  std::size_t begin = text.find(open, from);
  if (begin == std::string::npos) return from = std::string::npos, std::string();
  begin += open.size();
  const std::size_t end = text.find(close, begin);
  if (end == std::string::npos) return from = std::string::npos, std::string();
  from = end + close.size();
  return text.substr(begin, end - begin);
}

std::string Attribute(const std::string& tag, const std::string& name) {
  std::size_t from = 0;
  return Between(" " + tag, " " + name + "=\"", "\"", from);
}

// Each <tag lat=".." lon="..">...</tag> with the name inside it. GPSBabel
// writes one element per line, attributes in this order.
std::vector<Point> GpxPoints(const std::string& xml, const std::string& tag) {
  std::vector<Point> points;
  for (std::size_t from = 0;;) {
    const std::string element = Between(xml, "<" + tag + " ", "</" + tag + ">", from);
    if (from == std::string::npos) break;
    Point p;
    p.lat = std::stod(Attribute(element, "lat"));
    p.lon = std::stod(Attribute(element, "lon"));
    std::size_t at = 0;
    p.name = XmlText(Between(element, "<name>", "</name>", at));
    points.push_back(p);
  }
  return points;
}

Gpx ParseGpx(const std::string& xml) {
  Gpx gpx;
  gpx.waypoints = GpxPoints(xml, "wpt");
  for (std::size_t from = 0;;) {
    const std::string body = Between(xml, "<rte>", "</rte>", from);
    if (from == std::string::npos) break;
    Route r;
    // The route's own name comes before its first point.
    const std::string head = body.substr(0, body.find("<rtept"));
    std::size_t at = 0;
    r.name = XmlText(Between(head, "<name>", "</name>", at));
    r.points = GpxPoints(body, "rtept");
    gpx.routes.push_back(r);
  }
  return gpx;
}

// A CompeGPS file: its route name (line 2 of a route file) and the point
// lines, "W", two blanks, the name up to " A ", then each coordinate up
// to its degree mark, followed by the hemisphere letter.
struct Compe {
  std::string routeName;
  std::vector<Point> points;
};

Compe ParseCompe(const std::string& bytes) {
  Compe compe;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    if (i == 2 && line.rfind("R ", 0) == 0) {
      const std::size_t first = line.find(',');
      compe.routeName =
          Utf8FromCp1252(Trimmed(line.substr(first + 1, line.find(',', first + 1) - first - 1)));
      continue;
    }
    if (i < 2 || line.rfind("W ", 0) != 0) continue;
    const std::size_t a = line.find(" A ");
    Point p;
    std::string name = Trimmed(line.substr(3, a - 3));
    for (char& c : name) c = c == '_' ? ' ' : c;
    p.name = Utf8FromCp1252(Trimmed(name));
    std::size_t at = a + 3;
    for (double* value : {&p.lat, &p.lon}) {
      const std::size_t mark = line.find('\xBA', at);
      *value = std::stod(line.substr(at, mark - at));
      const char hemisphere = line[mark + 1];
      if (hemisphere == 'S' || hemisphere == 'W') *value = -*value;
      at = mark + 2;
    }
    compe.points.push_back(p);
  }
  return compe;
}

// Names compared as texts, coordinates as numbers to a millionth of a degree.
void ExpectSamePoints(const std::vector<Point>& got, const std::vector<Point>& want,
                      const std::string& where) {
  ASSERT_EQ(got.size(), want.size()) << where;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name) << where << " point " << i + 1;
    EXPECT_NEAR(got[i].lat, want[i].lat, 1e-6) << where << " " << want[i].name;
    EXPECT_NEAR(got[i].lon, want[i].lon, 1e-6) << where << " " << want[i].name;
  }
}

// A track point as GPX holds it: ele in metres, time in UTC.
struct TrackPt {
  double lat = 0, lon = 0;
  std::optional<double> ele;
  std::optional<std::time_t> time;
};
using Segments = std::vector<std::vector<TrackPt>>;

std::time_t GpxTime(const std::string& text) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  return timegm(&tm);
}

// Each <trk> of a GPX file as one segment: GPSBabel reads an OziExplorer
// track's breaks as new tracks, and packs its tracks into one file with a
// break before each.
Segments GpxTracks(const std::string& xml) {
  Segments segments;
  for (std::size_t from = 0;;) {
    const std::string body = Between(xml, "<trk>", "</trk>", from);
    if (from == std::string::npos) break;
    std::vector<TrackPt>& points = segments.emplace_back();
    for (std::size_t at = 0;;) {
      const std::string element = Between(body, "<trkpt ", "</trkpt>", at);
      if (at == std::string::npos) break;
      TrackPt p;
      p.lat = std::stod(Attribute(element, "lat"));
      p.lon = std::stod(Attribute(element, "lon"));
      std::size_t inner = 0;
      const std::string ele = Between(element, "<ele>", "</ele>", inner);
      if (inner != std::string::npos) p.ele = std::stod(ele);
      inner = 0;
      const std::string time = Between(element, "<time>", "</time>", inner);
      if (inner != std::string::npos) p.time = GpxTime(time);
      points.push_back(p);
    }
  }
  return segments;
}

// The T lines of a CompeGPS track: "T", "A", latitude and longitude with
// degree mark and hemisphere, date, time, the segment letter ("N" starts
// one), altitude in metres (-9999: none).
Segments CompeTrack(const std::string& bytes) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  Segments segments;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("T  A ", 0) != 0) continue;
    std::istringstream fields(line.substr(5));
    std::string lat, lon, date, time, letter;
    double ele = 0;
    fields >> lat >> lon >> date >> time >> letter >> ele;
    TrackPt p;
    p.lat = std::stod(lat.substr(0, lat.find('\xBA'))) * (lat.back() == 'S' ? -1 : 1);
    p.lon = std::stod(lon.substr(0, lon.find('\xBA'))) * (lon.back() == 'W' ? -1 : 1);
    if (ele > -9999) p.ele = ele;
    if (date != "27-MAR-62") {
      std::tm tm{};
      tm.tm_mday = std::stoi(date.substr(0, 2));
      for (int m = 0; m < 12; ++m) {
        if (date.substr(3, 3) == kMonths[m]) tm.tm_mon = m;
      }
      const int year = std::stoi(date.substr(7, 2));
      tm.tm_year = year < 70 ? 100 + year : year;
      tm.tm_hour = std::stoi(time.substr(0, 2));
      tm.tm_min = std::stoi(time.substr(3, 2));
      tm.tm_sec = std::stoi(time.substr(6, 2));
      p.time = timegm(&tm);
    }
    if (letter == "N" || segments.empty()) segments.emplace_back();
    segments.back().push_back(p);
  }
  return segments;
}

void ExpectSameTrack(const Segments& got, const Segments& want, double eleTolerance,
                     const std::string& where) {
  ASSERT_EQ(got.size(), want.size()) << where << ": segments";
  for (std::size_t s = 0; s < want.size(); ++s) {
    ASSERT_EQ(got[s].size(), want[s].size()) << where << ": segment " << s + 1;
    for (std::size_t i = 0; i < want[s].size(); ++i) {
      const TrackPt& g = got[s][i];
      const TrackPt& w = want[s][i];
      const std::string at =
          where + " segment " + std::to_string(s + 1) + " point " + std::to_string(i + 1);
      EXPECT_NEAR(g.lat, w.lat, 1e-6) << at;
      EXPECT_NEAR(g.lon, w.lon, 1e-6) << at;
      ASSERT_EQ(g.ele.has_value(), w.ele.has_value()) << at;
      if (w.ele) {
        EXPECT_NEAR(*g.ele, *w.ele, eleTolerance) << at;
      }
      ASSERT_EQ(g.time.has_value(), w.time.has_value()) << at;
      if (w.time) {
        EXPECT_LE(std::abs(double(*g.time - *w.time)), 1.0) << at;
      }
    }
  }
}

class GpsBabel : public ::testing::Test {
 protected:
  void SetUp() override { VIALTREX_NEED_PEER("GPSBabel", "gpsbabel -V"); }
  TempFolder folder;
};

TEST_F(GpsBabel, ItsOziFilesBecomeCompeFilesWithTheSameNamesAndPlaces) {
  const std::string gpxPath = kData + "/peer.gpx";
  const Gpx gpx = ParseGpx(ReadBytes(gpxPath));
  ASSERT_GE(gpx.waypoints.size(), 20u);
  ASSERT_EQ(gpx.routes.size(), 3u);
  int quadrants = 0;
  for (const Point& p : gpx.waypoints) quadrants |= 1 << ((p.lat < 0) * 2 + (p.lon < 0));
  ASSERT_EQ(quadrants, 0xF) << "the fixture must cover all four hemispheres";

  // GPSBabel writes these in Windows-1252, the formats' own code page.
  folder.MakeFolder("r");
  ASSERT_EQ(RunProcess({"gpsbabel", "-w", "-i", "gpx", "-f", gpxPath, "-o", "ozi", "-F",
                        folder.path() + "Puntos.wpt"}),
            0);
  ASSERT_EQ(RunProcess({"gpsbabel", "-r", "-i", "gpx", "-f", gpxPath, "-o", "ozi", "-F",
                        folder.path() + "r/Rutas.rte"}),
            0);
  ASSERT_EQ(
      RunProcess({VIALTREX_CONVERT, folder.path() + "Puntos.wpt", folder.path() + "r/Rutas.rte"}),
      0);

  ExpectSamePoints(ParseCompe(folder.Read("Compe/Puntos.wpt")).points, gpx.waypoints, "Puntos.wpt");
  std::vector<Point> allRoutePoints;
  for (std::size_t r = 0; r < gpx.routes.size(); ++r) {
    const std::string name = "r/Compe/Rutas_R" + std::to_string(r + 1) + ".rte";
    const Compe compe = ParseCompe(folder.Read(name));
    EXPECT_EQ(compe.routeName, gpx.routes[r].name) << name;
    ExpectSamePoints(compe.points, gpx.routes[r].points, name);
    allRoutePoints.insert(allRoutePoints.end(), gpx.routes[r].points.begin(),
                          gpx.routes[r].points.end());
  }
  ExpectSamePoints(ParseCompe(folder.Read("r/Compe/Rutas.wpt")).points, allRoutePoints,
                   "Rutas.wpt");
}

// Asked for UTF-8, GPSBabel writes names as UTF-8 bytes, without a
// byte-order mark. The converter takes the file for UTF-8 from its
// letters and writes the CompeGPS file in Windows-1252, as the format
// wants: the same names, not "PeÃ±alara".
TEST_F(GpsBabel, Utf8NamesArriveAsWindows1252) {
  const std::string gpxPath = kData + "/peer.gpx";
  const Gpx gpx = ParseGpx(ReadBytes(gpxPath));
  ASSERT_EQ(RunProcess({"gpsbabel", "-w", "-i", "gpx", "-f", gpxPath, "-o", "ozi,codec=utf-8", "-F",
                        folder.path() + "Utf8.wpt"}),
            0);
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, folder.path() + "Utf8.wpt"}), 0);
  const Compe compe = ParseCompe(folder.Read("Compe/Utf8.wpt"));
  ASSERT_EQ(compe.points.size(), gpx.waypoints.size());
  for (std::size_t i = 0; i < compe.points.size(); ++i) {
    EXPECT_EQ(compe.points[i].name, gpx.waypoints[i].name);
  }
}

// "W  name A 40.2511000000ºN 5.2669000000ºW 27-MAR-62 ...": each
// coordinate digits, a point and ten digits, the side in the letter alone.
bool IsUnsignedPointLine(const std::string& line) {
  const std::size_t a = line.find(" A ");
  if (line.rfind("W  ", 0) != 0 || a == std::string::npos || a <= 3) return false;
  std::size_t at = a + 3;
  for (const char* sides : {"NS", "EW"}) {
    const std::size_t begin = at;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (at == begin || at >= line.size() || line[at] != '.') return false;
    const std::size_t point = ++at;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (at - point != 10 || line.compare(at, 1, "\xBA") != 0) return false;
    if (at + 2 >= line.size() || std::strchr(sides, line[at + 1]) == nullptr) return false;
    if (line[at + 2] != ' ') return false;
    at += 3;
  }
  // Then the point's date, "DD-MMM-YY ".
  return at + 10 <= line.size() && line[at + 2] == '-' && line[at + 6] == '-' &&
         line[at + 9] == ' ';
}

// OziExplorer's own layout, fixed-width fields with blanks before the
// coordinates, through CompeGPS and back with vialtrex-convert: GPSBabel
// reads the same names and places from the result as from the original.
TEST_F(GpsBabel, FixedWidthWaypointsComeBackFromCompeUnchanged) {
  folder.Write("Fijo.wpt",
               ReadBytes(std::string(VIALTREX_TEST_DATA) + "/ozi_fixed_width/input/Fijo.wpt"));
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, folder.path() + "Fijo.wpt"}), 0);
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, folder.path() + "Compe/Fijo.wpt"}), 0);

  const auto read = [&](const std::string& ozi) {
    const std::string out = folder.path() + "leido.gpx";
    EXPECT_EQ(
        RunProcess({"gpsbabel", "-i", "ozi", "-f", folder.path() + ozi, "-o", "gpx", "-F", out}), 0)
        << ozi;
    return ParseGpx(ReadBytes(out)).waypoints;
  };
  const std::vector<Point> original = read("Fijo.wpt");
  ASSERT_EQ(original.size(), 4u);
  int quadrants = 0;
  for (const Point& p : original) quadrants |= 1 << ((p.lat < 0) * 2 + (p.lon < 0));
  ASSERT_EQ(quadrants, 0xF) << "the fixture must cover all four hemispheres";
  ExpectSamePoints(read("Compe/Ozi/Fijo.wpt"), original, "Compe/Ozi/Fijo.wpt");

  // On the way, the CompeGPS file gives each coordinate as other programs
  // read it: unsigned digits, the side in the hemisphere letter alone.
  const std::string compe = folder.Read("Compe/Fijo.wpt");
  std::size_t points = 0;
  for (std::size_t start = 0, end; (end = compe.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    const std::string line = compe.substr(start, end - start);
    if (line.rfind("W ", 0) != 0) continue;
    EXPECT_TRUE(IsUnsignedPointLine(line)) << line;
    ++points;
  }
  EXPECT_EQ(points, original.size());
  ExpectSamePoints(ParseCompe(compe).points, original, "Compe/Fijo.wpt");
}

TEST_F(GpsBabel, ReadsTheOziFilesVialtrexWrites) {
  const Compe route = ParseCompe(ReadBytes(kData + "/Sierra.rte"));
  const Compe waypoints = ParseCompe(ReadBytes(kData + "/Refugios.wpt"));
  ASSERT_GE(route.points.size(), 8u);
  folder.Write("Sierra.rte", ReadBytes(kData + "/Sierra.rte"));
  folder.Write("Refugios.wpt", ReadBytes(kData + "/Refugios.wpt"));
  ASSERT_EQ(
      RunProcess({VIALTREX_CONVERT, folder.path() + "Sierra.rte", folder.path() + "Refugios.wpt"}),
      0);

  const auto toGpx = [&](const std::string& ozi, bool routes) {
    const std::string out = folder.path() + ozi + ".gpx";
    std::vector<std::string> args = {"gpsbabel", "-i",  "ozi", "-f", folder.path() + ozi,
                                     "-o",       "gpx", "-F",  out};
    if (routes) args.insert(args.begin() + 1, "-r");
    EXPECT_EQ(RunProcess(args), 0) << ozi;
    return ParseGpx(ReadBytes(out));
  };
  ExpectSamePoints(toGpx("Ozi/Refugios.wpt", false).waypoints, waypoints.points, "Refugios.wpt");
  ExpectSamePoints(toGpx("Ozi/Sierra.wpt", false).waypoints, route.points, "Sierra.wpt");

  // The route file holds route records 0 to 100, only record 1 with points,
  // and names filled up with blanks to 16 characters.
  std::vector<Point> routePoints;
  for (const Route& r : toGpx("Ozi/Sierra_R0.rte", true).routes) {
    for (Point p : r.points) {
      p.name = Trimmed(p.name);
      routePoints.push_back(p);
    }
  }
  ExpectSamePoints(routePoints, route.points, "Sierra_R0.rte");
}

// GPSBabel writes a track of several segments, with and without altitudes
// and times, on both sides of the equator and of Greenwich; Vialtrex turns
// it into a CompeGPS track and that back into an OziExplorer one, which
// GPSBabel reads as the same track.
TEST_F(GpsBabel, ItsTrackGoesToCompeGpsAndBackUnchanged) {
  const Segments gpx = GpxTracks(ReadBytes(kData + "/track.gpx"));
  ASSERT_EQ(gpx.size(), 4u);
  ASSERT_EQ(RunProcess({"gpsbabel", "-t", "-i", "gpx", "-f", kData + "/track.gpx", "-o",
                        "ozi,pack=1", "-F", folder.path() + "Paseo.plt"}),
            0);
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, folder.path() + "Paseo.plt"}), 0);
  // GPSBabel's feet have one decimal: metres to 0.05 ft.
  ExpectSameTrack(CompeTrack(folder.Read("Compe/Paseo.trk")), gpx, 0.02, "Paseo.trk");
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, folder.path() + "Compe/Paseo.trk"}), 0);

  const std::string back = folder.path() + "Compe/Ozi/Paseo.plt";
  const std::string out = folder.path() + "back.gpx";
  ASSERT_EQ(RunProcess({"gpsbabel", "-t", "-i", "ozi", "-f", back, "-o", "gpx", "-F", out}), 0);
  const std::string xml = ReadBytes(out);
  ExpectSameTrack(GpxTracks(xml), gpx, 0.3048, "Paseo.plt");
  std::size_t at = 0;
  EXPECT_EQ(Between(xml, "<name>", "</name>", at), "Subida al Puerto");
}

// A file large enough that its later half is formatted on a second core:
// each point still gets its own altitude and date, as GPSBabel wrote them
// (altitudes in whole feet, hence the tolerance).
TEST_F(GpsBabel, ALargeWaypointFileKeepsEachPointsAltitudeAndDate) {
  std::string gpx =
      "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  const int count = 25000;
  std::vector<TrackPt> want(count);
  char text[200];
  for (int i = 0; i < count; ++i) {
    TrackPt& p = want[i];
    p.lat = -60 + (i % 1200) * 0.1;
    p.lon = -170 + (i % 3400) * 0.1;
    std::snprintf(text, sizeof text, "<wpt lat=\"%.6f\" lon=\"%.6f\">", p.lat, p.lon);
    gpx += text;
    if (i % 3 != 0) {
      p.ele = i % 4000;
      gpx += "<ele>" + std::to_string(i % 4000) + "</ele>";
    }
    if (i % 5 != 0) {
      std::snprintf(text, sizeof text, "2020-%02d-%02dT%02d:%02d:%02dZ", 1 + i % 12, 1 + i % 28,
                    i % 24, i % 60, (i * 7) % 60);
      p.time = GpxTime(text);
      gpx += "<time>" + std::string(text) + "</time>";
    }
    gpx += "<name>P" + std::to_string(i) + "</name></wpt>\n";
  }
  folder.Write("in.gpx", gpx + "</gpx>\n");
  ASSERT_EQ(RunProcess({"gpsbabel", "-w", "-i", "gpx", "-f", folder.path() + "in.gpx", "-o", "ozi",
                        "-F", folder.path() + "Puntos.wpt"}),
            0);
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, folder.path() + "Puntos.wpt"}), 0);

  // W  name A latitude longitude date time altitude description; no
  // altitude is 0, no date 27-MAR-62 00:00:00.
  std::istringstream lines(folder.Read("Compe/Puntos.wpt"));
  int i = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("W  ", 0) != 0) continue;
    ASSERT_LT(i, count);
    std::istringstream fields(line.substr(line.find(" A ") + 3));
    std::string lat, lon, date, time;
    double ele = 0;
    fields >> lat >> lon >> date >> time >> ele;
    const TrackPt& p = want[i];
    const std::string at = "point " + std::to_string(i + 1);
    EXPECT_NEAR(std::stod(lat) * (lat.find('S') != std::string::npos ? -1 : 1), p.lat, 1e-6) << at;
    EXPECT_NEAR(ele, p.ele.value_or(0), 0.31) << at;
    if (!p.time) {
      EXPECT_EQ(date + " " + time, "27-MAR-62 00:00:00") << at;
    } else {
      std::strftime(text, sizeof text, "%d-%b-%y %H:%M:%S", std::gmtime(&*p.time));
      std::string expected = text;
      for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(date + " " + time, expected) << at;
    }
    ++i;
  }
  EXPECT_EQ(i, count);
}
}  // namespace
}  // namespace vialtrex
