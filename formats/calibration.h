// A calibrated map as both map programs describe it: an image, the
// projection and datum it is drawn in, and image pixels tied to positions.
// Read from either program's file and written to the other's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/utm.h"

namespace vialtrex {

enum class MapProjection { LatLon, Utm, Mercator, TransverseMercator, Lambert };

// The setup values as the source wrote them, so that they reach the other
// file digit for digit; empty when the source left a field blank.
struct ProjectionSetup {
  std::string latOrigin, lonOrigin, scale, falseEasting, falseNorthing, lat1, lat2;
};

struct CalibrationPoint {
  std::string x, y;  // pixels, as written: never recomputed
  bool grid = false;
  double latitude = 0, longitude = 0;  // when not grid
  std::string zone;                    // when grid: the zone number, or empty
  bool north = true;
  double easting = 0, northing = 0;
};

struct BorderPixel {
  std::string x, y;
};

struct Calibration {
  MapProjection projection = MapProjection::LatLon;
  ProjectionSetup setup;
  int utmZone = 0;  // 0 when the projection line does not say
  bool utmNorth = true;
  std::string datum;
  std::string title;
  std::string image;  // as the source names it, maybe a whole path
  std::string width, height;
  std::vector<CalibrationPoint> points;
  std::vector<BorderPixel> border;
  // Things the source holds that the other program's file cannot.
  std::size_t passedOver = 0;
};

// A calibration that was read, or the reason it cannot be converted.
struct CalibrationRead {
  std::optional<Calibration> calibration;
  std::string refusal;
};

// The map's projected coordinates of a position, metres (degrees for
// Latitude/Longitude). Nothing when the datum has no known ellipsoid.
struct Projected {
  double x, y;
};
class MapProjector {
 public:
  // Nothing when the datum is unknown or the setup cannot be used.
  static std::optional<MapProjector> For(const Calibration& calibration);
  Projected Forward(double latitude, double longitude) const;
  Degrees Reverse(Projected position) const;
  // A point's position in the map's projection.
  Projected Position(const CalibrationPoint& point) const;
  Degrees PointDegrees(const CalibrationPoint& point) const;
  const Ellipsoid& ellipsoid() const { return ellipsoid_; }

 private:
  Ellipsoid ellipsoid_{};
  MapProjection kind_ = MapProjection::LatLon;
  double lat0_ = 0, lon0_ = 0, k_ = 1, fe_ = 0, fn_ = 0, lat1_ = 0, lat2_ = 0, y0_ = 0;
  int zone_ = 0;
  bool north_ = true;
};

// The affine transform from image pixels to the map's projection that
// fits the calibration points best (least squares), and back. Positions
// are on the map's own datum.
class PixelFit {
 public:
  // Nothing when the points do not span a plane or the datum is unknown.
  static std::optional<PixelFit> For(const Calibration& calibration);
  Projected PositionAt(double px, double py) const;
  std::optional<Degrees> DegreesAt(double px, double py) const;
  // The pixel (x, y) of a position; nothing where the projection has none.
  std::optional<std::pair<double, double>> PixelAt(double latitude, double longitude) const;

 private:
  explicit PixelFit(const MapProjector& projector) : projector_(projector) {}
  MapProjector projector_;
  double px0_ = 0, py0_ = 0;
  std::array<double, 3> fx_{}, fy_{};
};

// Where each border pixel lies, through the fit above. Nothing when the
// points do not span a plane or the datum is unknown.
std::optional<std::vector<Degrees>> BorderDegrees(const Calibration& calibration);

// Metres per pixel along the border's first side, from its positions.
std::optional<double> MetresPerPixel(const Calibration& calibration,
                                     const std::vector<Degrees>& border);

// The UTM zone a map in UTM is in: the projection line's, else the first
// grid point's, else the one of the first point's longitude.
std::pair<int, bool> UtmZoneOf(const Calibration& calibration);

// The latitude band letter of a latitude, for a CompeGPS zone text.
char LatitudeBand(double latitude);

// A decimal number with an optional sign, blanks around it allowed.
std::optional<double> NumberIn(std::string_view text);

// Positions a calibration point may have: beyond these a number is no
// place, and its text would not fit the files' fields.
bool IsPlace(double latitude, double longitude);
bool IsGridPosition(double easting, double northing);

// The shortest text that reads back as the same number.
std::string ShortestText(double value);

// The file name at the end of a path written with "\" or "/".
std::string_view BareName(std::string_view path);

}  // namespace vialtrex
