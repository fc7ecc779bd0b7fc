#include "formats/utm.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/text.h"

namespace vialtrex {

namespace {

struct DatumEntry {
  const char* name;  // lower case, without blanks, "-" or "_"
  Ellipsoid ellipsoid;
};

// Names as CompeGPS and OziExplorer write them; a datum is known by the
// first of these that its name begins with, so "nad27" covers every NAD27
// region. Only the ellipsoid matters here: the points stay on the file's
// datum, which the written files name as the source did.
constexpr DatumEntry kDatums[] = {
    {"wgs84", kWgs84},
    {"wgs1984", kWgs84},
    {"wgs72", kWgs72},
    {"wgs1972", kWgs72},
    {"european1950", kInternational1924},
    {"ed50", kInternational1924},
    {"european1979", kInternational1924},
    {"nad27", kClarke1866},
    {"nad83", kGrs80},
    {"etrs89", kGrs80},
    {"etrf89", kGrs80},
    {"potsdam", kBessel1841},
    {"rauenberg", kBessel1841},
    {"dhdn", kBessel1841},
    {"osgb1936", kAiry1830},
    {"osgb36", kAiry1830},
    {"ordsrvygrtbritn", kAiry1830},
    {"tokyo", kBessel1841},
    {"pulkovo1942", kKrassovsky1940},
};

std::string Folded(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    folded.push_back(c);
  }
  return folded;
}

// Digits with at most one point, nothing else: no sign, no exponent.
std::optional<double> PlainNumber(std::string_view text) {
  if (!IsPlainDecimal(text)) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Ellipsoid> EllipsoidOfDatum(std::string_view datum) {
  const std::string folded = Folded(datum);
  if (folded.empty()) return std::nullopt;
  for (const DatumEntry& entry : kDatums) {
    if (folded.starts_with(entry.name)) return entry.ellipsoid;
  }
  return std::nullopt;
}

std::optional<UtmPosition> ParseUtm(std::string_view zone, std::string_view easting,
                                    std::string_view northing) {
  if (zone.size() < 2 || zone.size() > 3) return std::nullopt;
  char band = zone.back();
  if (band >= 'a' && band <= 'z') band = static_cast<char>(band - 'a' + 'A');
  if (band < 'C' || band > 'X' || band == 'I' || band == 'O') return std::nullopt;
  int number = 0;
  for (const char c : zone.substr(0, zone.size() - 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 60) return std::nullopt;

  const std::optional<double> x = PlainNumber(easting);
  const std::optional<double> y = PlainNumber(northing);
  // Beyond these a "position" lies off its zone or off the earth.
  if (!x || !y || *x >= 1e6 || *y > 1e7) return std::nullopt;
  return UtmPosition{number, band >= 'N', *x, *y};
}

Degrees UtmToDegrees(const UtmPosition& position, const Ellipsoid& ellipsoid) {
  const GeographicLib::TransverseMercator projection(ellipsoid.a, ellipsoid.f,
                                                     GeographicLib::Constants::UTM_k0());
  constexpr double kFalseEasting = 500000;
  constexpr double kFalseNorthingSouth = 10000000;
  const double centralMeridian = 6.0 * position.zone - 183;
  double latitude = 0, longitude = 0;
  projection.Reverse(centralMeridian, position.easting - kFalseEasting,
                     position.northing - (position.north ? 0 : kFalseNorthingSouth), latitude,
                     longitude);
  return {latitude, GeographicLib::Math::AngNormalize(longitude)};
}

std::string DegreesText(double degrees) {
  // No "-0.0000000000" for a point on the equator or the meridian.
  if (std::fabs(degrees) < 5e-11) degrees = 0;
  char text[32];
  const int size = std::snprintf(text, sizeof text, "%.10f", degrees);
  return std::string(text, static_cast<std::size_t>(size));
}

}  // namespace vialtrex
