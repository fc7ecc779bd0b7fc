// GPX as GPSBabel writes it, parsed with expat on its own terms, and the
// comparison of its points: what every peer test reads GPSBabel's
// answers with.
#pragma once

#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace vialtrex::peer {

struct Point {
  std::string name;
  double lat = 0, lon = 0;
  bool hasEle = false;
  double ele = 0;
  std::time_t time = -1;  // -1: none
};

struct Line {  // a route, or a track with its segments
  std::string name;
  std::vector<std::vector<Point>> segments;
};

struct Gpx {
  std::vector<Point> waypoints;
  std::vector<Line> routes, tracks;
};

inline std::time_t ParseTime(const std::string& text) {
  std::tm tm{};
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6) {
    return -1;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return timegm(&tm);
}

// Elements by local name; GPSBabel writes no prefixes.
class GpxModel {
 public:
  static Gpx Parse(const std::string& xml) {
    GpxModel model;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &model);
    XML_SetElementHandler(parser, Start, End);
    XML_SetCharacterDataHandler(parser, Text);
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    EXPECT_TRUE(ok) << "GPSBabel's GPX is no XML";
    return model.gpx_;
  }

 private:
  static void Start(void* data, const char* name, const char** attributes) {
    auto& m = *static_cast<GpxModel*>(data);
    const std::string tag = name;
    m.text_.clear();
    if (tag == "wpt" || tag == "rtept" || tag == "trkpt") {
      m.point_ = Point();
      for (const char** a = attributes; *a; a += 2) {
        if (std::string(a[0]) == "lat") m.point_.lat = std::atof(a[1]);
        if (std::string(a[0]) == "lon") m.point_.lon = std::atof(a[1]);
      }
      m.inPoint_ = true;
    } else if (tag == "rte") {
      m.gpx_.routes.push_back({{}, {{}}});
      m.line_ = &m.gpx_.routes.back();
    } else if (tag == "trk") {
      m.gpx_.tracks.push_back({});
      m.line_ = &m.gpx_.tracks.back();
    } else if (tag == "trkseg") {
      m.line_->segments.emplace_back();
    }
  }
  static void End(void* data, const char* name) {
    auto& m = *static_cast<GpxModel*>(data);
    const std::string tag = name;
    if (tag == "wpt") m.gpx_.waypoints.push_back(m.point_);
    if (tag == "rtept" || tag == "trkpt") m.line_->segments.back().push_back(m.point_);
    if (tag == "wpt" || tag == "rtept" || tag == "trkpt") m.inPoint_ = false;
    if (tag == "rte" || tag == "trk") m.line_ = nullptr;
    if (tag == "name" && m.inPoint_) m.point_.name = m.text_;
    if (tag == "name" && !m.inPoint_ && m.line_ != nullptr) m.line_->name = m.text_;
    if (tag == "ele" && m.inPoint_) {
      m.point_.hasEle = true;
      m.point_.ele = std::atof(m.text_.c_str());
    }
    if (tag == "time" && m.inPoint_) m.point_.time = ParseTime(m.text_);
  }
  static void Text(void* data, const char* text, int size) {
    static_cast<GpxModel*>(data)->text_.append(text, static_cast<std::size_t>(size));
  }

  Gpx gpx_;
  Point point_;
  Line* line_ = nullptr;
  bool inPoint_ = false;
  std::string text_;
};

inline std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Feet fields hold the altitude to the foot at worst; the times to the second.
inline void ExpectSamePoint(const Point& got, const Point& want, bool altitudes, bool times,
                            const std::string& where) {
  SCOPED_TRACE(where + " " + want.name);
  EXPECT_EQ(Trimmed(got.name), want.name);
  EXPECT_NEAR(got.lat, want.lat, 1e-6);
  EXPECT_NEAR(got.lon, want.lon, 1e-6);
  if (altitudes) {
    EXPECT_EQ(got.hasEle, want.hasEle);
    if (want.hasEle) {
      EXPECT_NEAR(got.ele, want.ele, 0.3048);
    }
  }
  if (times) {
    EXPECT_EQ(got.time == -1, want.time == -1);
    if (want.time != -1) {
      EXPECT_LE(std::abs(got.time - want.time), 1);
    }
  }
}

// The points of a line whatever its segments, for route files that
// GPSBabel may cut into records of its own.
// GPSBabel reads each segment of an OziExplorer track as a track of its own.
inline std::vector<std::vector<Point>> Segments(const Gpx& gpx) {
  std::vector<std::vector<Point>> segments;
  for (const Line& track : gpx.tracks) {
    segments.insert(segments.end(), track.segments.begin(), track.segments.end());
  }
  return segments;
}

inline std::vector<Point> AllPoints(const Line& line) {
  std::vector<Point> all;
  for (const auto& segment : line.segments) all.insert(all.end(), segment.begin(), segment.end());
  return all;
}

}  // namespace vialtrex::peer
