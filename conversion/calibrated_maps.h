// The user's calibrated maps as the map pane draws them under the lines:
// one read from its own file, or the one beside a route file whose area
// holds the route's points. Plain data; the pane reads the image.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/geo_lines.h"
#include "core/filesystem.h"
#include "formats/calibration.h"

namespace vialtrex {

struct MapToDraw {
  std::string path;       // the calibration file
  std::string imagePath;  // the image beside it; empty when it is not there
  Calibration calibration;
  // The image's size in pixels as the calibration gives it; 0 when it
  // does not say.
  double width = 0, height = 0;
};

// A name ending in .map or .imp, in any case.
bool IsCalibrationName(const std::string& path);

// Reads a .map or .imp file, known by its first line; nothing for any
// other file, or a calibration that cannot place its pixels.
std::optional<MapToDraw> ReadMapToDraw(FileSystem& fs, const std::string& path);

// Where a position on WGS 84 falls on the map's image, in its pixels.
std::optional<std::pair<double, double>> PixelOfWgs84(const MapToDraw& map, double latitude,
                                                      double longitude);

// The calibrated map in the folder of `path` whose image holds the
// points of `lines` (WGS 84), judged by an even sample of them with each
// line's ends; the one of least area when several do. Only .map and .imp
// files are looked at, at most kMostMapsBeside of them.
inline constexpr std::size_t kMostMapsBeside = 40;
std::optional<MapToDraw> MapBeside(FileSystem& fs, const std::string& path,
                                   const std::vector<GeoLine>& lines);

}  // namespace vialtrex
