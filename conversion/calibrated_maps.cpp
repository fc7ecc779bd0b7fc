/*
 * Reads map calibrations, turns WGS84 positions into map pixels, and picks the map that best suits
 * a set of lines. ReadCalibrationToDraw lets through only calibrations that PixelFit can fit, and
 * the later steps lean on that. ReadMapToDraw takes one given file, while MapBeside tries the
 * calibrations of a folder and keeps the one of least ground area that holds each sampled point.
 * The image is looked for last and only for the map returned; a map is still returned when its
 * image is not found.
 */
#include "conversion/calibrated_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "conversion/opening.h"
#include "core/paths.h"
#include "core/text.h"
#include "formats/compe_imp.h"
#include "formats/datum_shift.h"
#include "formats/map_image.h"
#include "formats/ozi_map.h"

namespace vialtrex {

namespace {

// A calibration is a page of text; a larger file is something else.
constexpr std::uint64_t kLargestCalibration = 1 << 20;

// The image's extent in pixels: as the calibration gives it, else the
// border's, else the points'.
bool Extent(const MapToDraw& map, double& left, double& top, double& right, double& bottom) {
  if (map.width > 0 && map.height > 0) {
    left = top = 0;
    right = map.width;
    bottom = map.height;
    return true;
  }
  // The first readable pair sets all four edges. With no pair at all right stays below left, and
  // the final test gives false.
  left = top = INFINITY;
  right = bottom = -INFINITY;
  const auto add = [&](const std::string& x, const std::string& y) {
    const std::optional<double> px = NumberIn(x), py = NumberIn(y);
    if (!px || !py) return;
    left = std::min(left, *px);
    right = std::max(right, *px);
    top = std::min(top, *py);
    bottom = std::max(bottom, *py);
  };
  for (const BorderPixel& pixel : map.calibration.border) add(pixel.x, pixel.y);
  // The points widen the border's box instead of replacing it. A border from (0,0) to (100,0) has
  // no height; points reaching down to y 80 make it 100 by 80.
  if (!(right > left && bottom > top)) {
    for (const CalibrationPoint& point : map.calibration.points) add(point.x, point.y);
  }
  return right > left && bottom > top;
}

// Sets the sampling step and is not a cap: 3999 points still give a step of 1, and all of them are
// looked at.
constexpr std::size_t kPointsLookedAt = 2000;

// Takes WGS84 degrees, while the fit works in the calibration's own datum. With no shift known for
// the datum, the degrees are used as they are.
std::optional<std::pair<double, double>> PixelOf(const PixelFit& fit,
                                                 const std::optional<WgsShift>& shift,
                                                 double latitude, double longitude) {
  // The shift goes one way only; its inverse by a few steps of fixed
  // point, which a shift of a few hundred metres settles at once.
  double lat = latitude, lon = longitude;
  if (shift && !shift->IsIdentity()) {
    // Each step takes off the error still left. For a shift that adds 0.001 to a wanted latitude
    // of 40, the first step gives 39.999, and the second finds exactly 40 and changes nothing.
    for (int step = 0; step < 3; ++step) {
      const Degrees moved = shift->ToWgs84(lat, lon);
      lat -= moved.latitude - latitude;
      lon -= moved.longitude - longitude;
    }
  }
  return fit.PixelAt(lat, lon);
}

}  // namespace

bool IsCalibrationName(const std::string& path) {
  return EndsWithNoCase(path, ".map") || EndsWithNoCase(path, ".imp");
}

namespace {

// The calibration alone, its image not looked for yet.
std::optional<MapToDraw> ReadCalibrationToDraw(FileSystem& fs, const std::string& path) {
  if (!IsCalibrationName(path) || fs.Kind(path) != EntryKind::RegularFile) return std::nullopt;
  std::string content;
  if (!fs.ReadFile(path, content, kLargestCalibration)) return std::nullopt;
  // The lines are views into content, which must stay alive and unchanged until they have been
  // read.
  const std::vector<std::string_view> lines = SplitLines(content);
  if (lines.empty()) return std::nullopt;
  CalibrationRead read;
  if (IsOziMap(lines[0], {})) {
    read = ReadOziMapLines(lines);
  } else if (IsCompeImp(lines[0], {})) {
    read = ReadCompeImpLines(lines);
  } else {
    return std::nullopt;
  }
  // The fit is made only as a test and dropped. MapBeside makes it again from the same calibration
  // and uses it unchecked because of this line.
  if (!read.calibration || !PixelFit::For(*read.calibration)) return std::nullopt;
  MapToDraw map;
  map.path = path;
  map.calibration = std::move(*read.calibration);
  map.width = NumberIn(map.calibration.width).value_or(0);
  map.height = NumberIn(map.calibration.height).value_or(0);
  // Both sizes or neither: a width of 800 with an unreadable height becomes 0 by 0, which sends
  // Extent to the border.
  if (!(map.width > 0 && map.height > 0)) map.width = map.height = 0;
  return map;
}

// The image named by the calibration, in the calibration's folder.
void FindImage(FileSystem& fs, MapToDraw& map) {
  const PathParts parts = SplitPath(map.path);
  const std::string image =
      FindMapImage(fs, parts.folder, std::string(BareName(map.calibration.image)));
  if (!image.empty()) map.imagePath = parts.folder + image;
}

}  // namespace

std::optional<MapToDraw> ReadMapToDraw(FileSystem& fs, const std::string& path) {
  std::optional<MapToDraw> map = ReadCalibrationToDraw(fs, path);
  if (map) FindImage(fs, *map);
  return map;
}

// The pixel is not held to the image's extent. Fit and shift are made anew on each call; MapBeside
// makes them once per map and calls PixelOf itself.
std::optional<std::pair<double, double>> PixelOfWgs84(const MapToDraw& map, double latitude,
                                                      double longitude) {
  const std::optional<PixelFit> fit = PixelFit::For(map.calibration);
  if (!fit) return std::nullopt;
  return PixelOf(*fit, WgsShift::ForDatum(map.calibration.datum), latitude, longitude);
}

std::optional<MapToDraw> MapBeside(FileSystem& fs, const std::string& path,
                                   const std::vector<GeoLine>& lines) {
  std::size_t count = 0;
  for (const GeoLine& line : lines) count += line.points.size();
  // With an empty sample all_of would be true for any map, so no points means no map.
  if (count == 0) return std::nullopt;
  const std::string folder = SplitPath(path).folder;
  std::vector<std::string> names;
  if (!fs.ListNames(folder.empty() ? fs.CurrentFolder() : folder, names)) return std::nullopt;
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& name) { return !IsCalibrationName(name); }),
              names.end());
  // Sorted before the cut, so the maps kept do not depend on the order of the listing.
  std::sort(names.begin(), names.end());
  if (names.size() > kMostMapsBeside) names.resize(kMostMapsBeside);
  // A million-point track is judged by an even sample of its points, each
  // line's first and last among them.
  std::vector<Degrees> sample;
  // A million points give a step of 500. The lower bound of 1 keeps the remainder below from
  // dividing by zero.
  const std::size_t step = std::max<std::size_t>(1, count / kPointsLookedAt);
  std::size_t index = 0;
  for (const GeoLine& line : lines) {
    if (line.points.empty()) continue;
    for (std::size_t i = 0; i < line.points.size(); ++i) {
      // The index runs on from line to line, and a line's first point is taken without advancing
      // it.
      if (i == 0 || index++ % step == 0) {
        sample.push_back({line.points[i].latitude, line.points[i].longitude});
      }
    }
    // The last point may go in twice, as in a line of one point, which does not alter the test.
    sample.push_back({line.points.back().latitude, line.points.back().longitude});
  }
  std::optional<MapToDraw> best;
  double bestArea = INFINITY;
  for (const std::string& name : names) {
    std::optional<MapToDraw> map = ReadCalibrationToDraw(fs, folder + name);
    if (!map) continue;
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!Extent(*map, left, top, right, bottom)) continue;
    const std::optional<PixelFit> fit = PixelFit::For(map->calibration);
    const std::optional<WgsShift> shift = WgsShift::ForDatum(map->calibration.datum);
    const bool holds = std::all_of(sample.begin(), sample.end(), [&](const Degrees& point) {
      const auto pixel = PixelOf(*fit, shift, point.latitude, point.longitude);
      return pixel && pixel->first >= left && pixel->first <= right && pixel->second >= top &&
             pixel->second <= bottom;
    });
    if (!holds) continue;
    // The area on the ground, in degrees of latitude squared: the finest
    // map wins, whatever its projection.
    const std::optional<Degrees> a = fit->DegreesAt(left, top), b = fit->DegreesAt(right, top),
                                 c = fit->DegreesAt(left, bottom);
    if (!a || !b || !c) continue;
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees a map 2 degrees
    // wide and 1 high counts as 1.
    const double shrink = std::cos(a->latitude * std::numbers::pi / 180);
    // The cross product of the top and left edges, so a turned map is measured too; its sign
    // depends on the orientation and is dropped.
    const double area =
        std::fabs((b->longitude - a->longitude) * shrink * (c->latitude - a->latitude) -
                  (b->latitude - a->latitude) * (c->longitude - a->longitude) * shrink);
    // Of two maps with equal area the first by name stays.
    if (!best || area < bestArea) {
      bestArea = area;
      best = std::move(map);
    }
  }
  if (best) FindImage(fs, *best);
  return best;
}

}  // namespace vialtrex
