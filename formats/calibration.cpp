/*
 * Turns a map calibration into working geometry: from image pixels to projected coordinates to
 * degrees, and back. MapProjector::For reads the setup texts once and fixes ellipsoid, zone and
 * offsets, which Forward and Reverse then both use, so that each undoes the other. PixelFit::For
 * builds on it: it brings the calibration points into the map's projection and fits an affine
 * transform to them. BorderDegrees sends the border pixels through that fit, and MetresPerPixel
 * takes its result together with the same calibration. Input that cannot be used ends in an empty
 * optional, and the projection library's exceptions are turned into one where they are caught
 * here.
 */
#include "formats/calibration.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/LambertConformalConic.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <array>
#include <charconv>
#include <cmath>

#include "core/text.h"

namespace vialtrex {

// The whole text must be the number: "12.5" is read, "12.5 m" and "12,5" are not. from_chars takes
// no leading plus, so it is removed first, and it does accept "inf" and "nan", which the finite
// check refuses.
std::optional<double> NumberIn(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Longitudes up to 360 pass, so a map that counts from 0 to 360 is accepted as well as one from
// -180 to 180. NaN fails both comparisons and is no place.
bool IsPlace(double latitude, double longitude) {
  return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 360;
}

bool IsGridPosition(double easting, double northing) {
  return std::fabs(easting) < 1e8 && std::fabs(northing) < 1e8;
}

std::string ShortestText(double value) {
  // Fixed notation: "10000000", never "1e+07", which no map program reads.
  char text[400];
  // The longest finite double in fixed notation takes fewer than 350 characters, so the buffer
  // always suffices and the error code needs no check.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

// A drive colon also ends the folder part, so "C:map.png" gives "map.png". A path that ends in a
// separator gives an empty name. The result is a view into the caller's text and must not outlive
// it.
std::string_view BareName(std::string_view path) {
  path = Trim(path);
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

char LatitudeBand(double latitude) {
  static constexpr char kBands[] = "CDEFGHJKLMNPQRSTUVWXX";
  if (!std::isfinite(latitude)) return 'N';
  int index = static_cast<int>(std::floor((latitude + 80) / 8));
  if (index < 0) index = 0;
  if (index > 20) index = 20;
  return kBands[index];
}

// The hemisphere comes from the same source as the zone, so the two belong together. Zone 0 means
// that no source gave one, and MapProjector::For then refuses a UTM map.
std::pair<int, bool> UtmZoneOf(const Calibration& calibration) {
  if (calibration.utmZone != 0) return {calibration.utmZone, calibration.utmNorth};
  for (const CalibrationPoint& point : calibration.points) {
    if (!point.grid) continue;
    const std::optional<double> zone = NumberIn(point.zone);
    if (zone && *zone >= 1 && *zone <= 60) return {static_cast<int>(*zone), point.north};
  }
  for (const CalibrationPoint& point : calibration.points) {
    if (point.grid) continue;
    const double lon = GeographicLib::Math::AngNormalize(point.longitude);
    // Longitude -3.7 gives floor(176.3 / 6) + 1 = 30. The minimum keeps a longitude of exactly 180
    // in zone 60, where the formula alone would give 61.
    const int zone = std::min(60, static_cast<int>(std::floor((lon + 180) / 6)) + 1);
    return {zone, point.latitude >= 0};
  }
  return {0, true};
}

namespace {

// A blank field and one that is no number are treated alike: both take the fallback.
double SetupValue(const std::string& text, double fallback) {
  return NumberIn(text).value_or(fallback);
}

constexpr double kUtmFalseEasting = 500000;
constexpr double kUtmFalseNorthingSouth = 10000000;

}  // namespace

std::optional<MapProjector> MapProjector::For(const Calibration& calibration) {
  const std::optional<Ellipsoid> ellipsoid = EllipsoidOfDatum(calibration.datum);
  if (!ellipsoid) return std::nullopt;
  MapProjector projector;
  projector.ellipsoid_ = *ellipsoid;
  projector.kind_ = calibration.projection;
  const ProjectionSetup& setup = calibration.setup;
  projector.lat0_ = SetupValue(setup.latOrigin, 0);
  projector.lon0_ = SetupValue(setup.lonOrigin, 0);
  projector.k_ = SetupValue(setup.scale, 1);
  // A scale of zero or less would make the projection useless, so it counts as not given.
  if (projector.k_ <= 0) projector.k_ = 1;
  projector.fe_ = SetupValue(setup.falseEasting, 0);
  projector.fn_ = SetupValue(setup.falseNorthing, 0);
  projector.lat1_ = SetupValue(setup.lat1, 0);
  // With no second parallel the first one serves twice, which makes a conic with a single standard
  // parallel.
  projector.lat2_ = SetupValue(setup.lat2, projector.lat1_);
  const auto [zone, north] = UtmZoneOf(calibration);
  projector.zone_ = zone;
  projector.north_ = north;
  if (calibration.projection == MapProjection::Utm && zone == 0) return std::nullopt;
  if (std::fabs(projector.lat0_) >= 90) return std::nullopt;
  // Besides giving the origin, this call tries out the setup: parallels or a scale the library
  // rejects throw here, and the caller gets nothing instead of a projector that fails later.
  try {
    // The northing of the latitude of origin, which the setup's false
    // northing stands for.
    const Projected origin = projector.Forward(projector.lat0_, projector.lon0_);
    // Forward must run while y0_ is still 0, to give the raw northing. With a raw 4400000 at the
    // origin and a false northing of 100000, y0_ becomes 4300000, and the origin itself then
    // projects to 100000.
    projector.y0_ = origin.y - projector.fn_;
  } catch (const GeographicLib::GeographicErr&) {
    return std::nullopt;
  }
  return projector;
}

// Latitude/Longitude and UTM return from inside the switch, as the setup's false easting and y0_
// do not apply to them. The other projections leave raw x and y, which the last line shifts. In
// each result x is the easting or longitude and y the northing or latitude, the reverse of the
// argument order.
Projected MapProjector::Forward(double latitude, double longitude) const {
  double x = 0, y = 0;
  switch (kind_) {
    case MapProjection::LatLon:
      return {longitude, latitude};
    case MapProjection::Utm: {
      const GeographicLib::TransverseMercator tm(ellipsoid_.a, ellipsoid_.f,
                                                 GeographicLib::Constants::UTM_k0());
      // The central meridian of the zone: zone 30 gives 6 * 30 - 183 = -3. South of the equator
      // the raw northing is negative, and the false northing added below makes it positive.
      tm.Forward(6.0 * zone_ - 183, latitude, longitude, x, y);
      return {x + kUtmFalseEasting, y + (north_ ? 0 : kUtmFalseNorthingSouth)};
    }
    case MapProjection::TransverseMercator: {
      const GeographicLib::TransverseMercator tm(ellipsoid_.a, ellipsoid_.f, k_);
      tm.Forward(lon0_, latitude, longitude, x, y);
      break;
    }
    case MapProjection::Mercator: {
      // A conic whose standard parallel is the equator.
      const GeographicLib::LambertConformalConic mercator(ellipsoid_.a, ellipsoid_.f, 0, k_);
      mercator.Forward(lon0_, latitude, longitude, x, y);
      break;
    }
    case MapProjection::Lambert: {
      const GeographicLib::LambertConformalConic lambert(ellipsoid_.a, ellipsoid_.f, lat1_, lat2_,
                                                         1);
      lambert.Forward(lon0_, latitude, longitude, x, y);
      break;
    }
  }
  return {x + fe_, y - y0_};
}

Degrees MapProjector::Reverse(Projected position) const {
  double latitude = 0, longitude = 0;
  // Takes off the shifts that Forward put on last. The first two cases work from the untouched
  // position instead, as Forward never shifted those by the setup's values.
  const double x = position.x - fe_, y = position.y + y0_;
  switch (kind_) {
    case MapProjection::LatLon:
      return {position.y, position.x};
    case MapProjection::Utm: {
      const GeographicLib::TransverseMercator tm(ellipsoid_.a, ellipsoid_.f,
                                                 GeographicLib::Constants::UTM_k0());
      tm.Reverse(6.0 * zone_ - 183, position.x - kUtmFalseEasting,
                 position.y - (north_ ? 0 : kUtmFalseNorthingSouth), latitude, longitude);
      break;
    }
    case MapProjection::TransverseMercator: {
      const GeographicLib::TransverseMercator tm(ellipsoid_.a, ellipsoid_.f, k_);
      tm.Reverse(lon0_, x, y, latitude, longitude);
      break;
    }
    case MapProjection::Mercator: {
      const GeographicLib::LambertConformalConic mercator(ellipsoid_.a, ellipsoid_.f, 0, k_);
      mercator.Reverse(lon0_, x, y, latitude, longitude);
      break;
    }
    case MapProjection::Lambert: {
      const GeographicLib::LambertConformalConic lambert(ellipsoid_.a, ellipsoid_.f, lat1_, lat2_,
                                                         1);
      lambert.Reverse(lon0_, x, y, latitude, longitude);
      break;
    }
  }
  return {latitude, GeographicLib::Math::AngNormalize(longitude)};
}

// A UTM point that names a valid zone is converted in that zone, even when the map lies in
// another; without one it is taken to be in the map's own zone.
Degrees MapProjector::PointDegrees(const CalibrationPoint& point) const {
  if (!point.grid) return {point.latitude, point.longitude};
  if (kind_ == MapProjection::Utm) {
    const std::optional<double> zone = NumberIn(point.zone);
    if (zone && *zone >= 1 && *zone <= 60) {
      return UtmToDegrees({static_cast<int>(*zone), point.north, point.easting, point.northing},
                          ellipsoid_);
    }
  }
  return Reverse({point.easting, point.northing});
}

Projected MapProjector::Position(const CalibrationPoint& point) const {
  // Coordinates already in the map's projection are passed on untouched, with no rounding from a
  // trip through degrees. A UTM point of a neighbouring zone does take that trip: a zone 31 point
  // on a zone 30 map gets its easting counted from the meridian of zone 30.
  if (point.grid && (kind_ != MapProjection::Utm || NumberIn(point.zone) == zone_)) {
    return {point.easting, point.northing};
  }
  const Degrees degrees = PointDegrees(point);
  return Forward(degrees.latitude, degrees.longitude);
}

namespace {

// Solves the 3x3 system m * v = r by Cramer's rule; nothing when singular.
std::optional<std::array<double, 3>> Solve(const double m[3][3], const double r[3]) {
  const auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  // Pixels in one line end here: (0,0), (10,10) and (20,20) make two equal rows and a determinant
  // of 0, while (0,0), (10,0) and (0,10) give 10000.
  if (std::fabs(d) < 1e-9) return std::nullopt;
  std::array<double, 3> v{};
  for (int column = 0; column < 3; ++column) {
    double replaced[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) replaced[i][j] = j == column ? r[i] : m[i][j];
    }
    v[static_cast<std::size_t>(column)] = det(replaced) / d;
  }
  return v;
}

}  // namespace

// Three points not in a line are met exactly; with more, the squared errors are spread over them.
// One point with an unreadable pixel refuses the whole fit rather than being left out.
std::optional<PixelFit> PixelFit::For(const Calibration& calibration) {
  std::optional<MapProjector> projector = MapProjector::For(calibration);
  if (!projector || calibration.points.size() < 3) return std::nullopt;
  // Normal equations of x = a + b px + c py, likewise for y, with the
  // pixels taken from the first point so that large images stay exact.
  const std::optional<double> px0 = NumberIn(calibration.points[0].x);
  const std::optional<double> py0 = NumberIn(calibration.points[0].y);
  if (!px0 || !py0) return std::nullopt;
  // The matrix depends on the pixels alone, so one serves both axes and only the right-hand sides
  // differ.
  double m[3][3] = {};
  double rx[3] = {}, ry[3] = {};
  try {
    for (const CalibrationPoint& point : calibration.points) {
      const std::optional<double> px = NumberIn(point.x), py = NumberIn(point.y);
      if (!px || !py) return std::nullopt;
      const double u[3] = {1, *px - *px0, *py - *py0};
      const Projected at = projector->Position(point);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[i][j] += u[i] * u[j];
        rx[i] += u[i] * at.x;
        ry[i] += u[i] * at.y;
      }
    }
  } catch (const GeographicLib::GeographicErr&) {
    return std::nullopt;
  }
  const std::optional<std::array<double, 3>> fx = Solve(m, rx);
  const std::optional<std::array<double, 3>> fy = Solve(m, ry);
  if (!fx || !fy) return std::nullopt;
  PixelFit fit(*projector);
  // The coefficients hold only for pixels counted from this first point, so it has to be kept with
  // them.
  fit.px0_ = *px0;
  fit.py0_ = *py0;
  fit.fx_ = *fx;
  fit.fy_ = *fy;
  return fit;
}

// With a first pixel x of 100 and fx_ of {500000, 10, 0}, pixel x 150 lies at 500000 + 10 * 50 =
// 500500.
Projected PixelFit::PositionAt(double px, double py) const {
  const double u = px - px0_, v = py - py0_;
  return {fx_[0] + fx_[1] * u + fx_[2] * v, fy_[0] + fy_[1] * u + fy_[2] * v};
}

std::optional<Degrees> PixelFit::DegreesAt(double px, double py) const {
  try {
    const Degrees degrees = projector_.Reverse(PositionAt(px, py));
    if (!std::isfinite(degrees.latitude) || !std::isfinite(degrees.longitude)) return std::nullopt;
    return degrees;
  } catch (const GeographicLib::GeographicErr&) {
    return std::nullopt;
  }
}

std::optional<std::pair<double, double>> PixelFit::PixelAt(double latitude,
                                                           double longitude) const {
  Projected at{};
  try {
    at = projector_.Forward(latitude, longitude);
  } catch (const GeographicLib::GeographicErr&) {
    return std::nullopt;
  }
  const double dx = at.x - fx_[0], dy = at.y - fy_[0];
  const double det = fx_[1] * fy_[2] - fx_[2] * fy_[1];
  // For checks only that the pixels span a plane. Positions that all coincide still pass it, and
  // then the transform has no inverse.
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || det == 0) return std::nullopt;
  // Inverts the 2x2 part of the fit. With slopes of 10 for x along px and -10 for y along py, det
  // is -100; an offset of dx 500 and dy -1000 gives 50 pixels right and 100 down from the first
  // point.
  return std::pair{px0_ + (dx * fy_[2] - dy * fx_[2]) / det,
                   py0_ + (fx_[1] * dy - fy_[1] * dx) / det};
}

// All or nothing, so entry i of the result always belongs to border pixel i. A calibration with no
// border gives an empty list, not a failure.
std::optional<std::vector<Degrees>> BorderDegrees(const Calibration& calibration) {
  const std::optional<PixelFit> fit = PixelFit::For(calibration);
  if (!fit) return std::nullopt;
  std::vector<Degrees> border;
  for (const BorderPixel& pixel : calibration.border) {
    const std::optional<double> bx = NumberIn(pixel.x), by = NumberIn(pixel.y);
    if (!bx || !by) return std::nullopt;
    const std::optional<Degrees> degrees = fit->DegreesAt(*bx, *by);
    if (!degrees) return std::nullopt;
    border.push_back(*degrees);
  }
  return border;
}

// The border argument must run parallel to calibration.border, as BorderDegrees returns it, since
// the first two entries of both are compared.
std::optional<double> MetresPerPixel(const Calibration& calibration,
                                     const std::vector<Degrees>& border) {
  if (border.size() < 2 || calibration.border.size() < 2) return std::nullopt;
  const std::optional<Ellipsoid> ellipsoid = EllipsoidOfDatum(calibration.datum);
  if (!ellipsoid) return std::nullopt;
  const double dx =
      NumberIn(calibration.border[1].x).value_or(0) - NumberIn(calibration.border[0].x).value_or(0);
  const double dy =
      NumberIn(calibration.border[1].y).value_or(0) - NumberIn(calibration.border[0].y).value_or(0);
  const double pixels = std::hypot(dx, dy);
  // Two equal corners have no length to divide by.
  if (pixels <= 0) return std::nullopt;
  const GeographicLib::Geodesic geodesic(ellipsoid->a, ellipsoid->f);
  double metres = 0;
  // The distance follows the curved surface of the map's own ellipsoid, so the projection's scale
  // does not distort it. Corners (0,0) and (300,400) are 500 pixels apart; 2500 metres between
  // them gives 5 metres per pixel.
  geodesic.Inverse(border[0].latitude, border[0].longitude, border[1].latitude, border[1].longitude,
                   metres);
  if (!std::isfinite(metres)) return std::nullopt;
  return metres / pixels;
}

}  // namespace vialtrex
