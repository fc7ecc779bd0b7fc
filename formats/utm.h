// CompeGPS files may give their points in UTM ("U  0" as the second line):
// a zone with its latitude band, an easting and a northing, on the
// ellipsoid of the file's datum. The other formats carry only degrees, so
// the points are turned into latitude and longitude on reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vialtrex {

struct Ellipsoid {
  double a;  // equatorial radius, metres
  double f;  // flattening
};

// The ellipsoids of the datums both the UTM reader and the shift to WGS 84
// know, by their published semi-major axis and flattening.
inline constexpr Ellipsoid kWgs84{6378137.0, 1 / 298.257223563};
inline constexpr Ellipsoid kGrs80{6378137.0, 1 / 298.257222101};
inline constexpr Ellipsoid kWgs72{6378135.0, 1 / 298.26};
inline constexpr Ellipsoid kInternational1924{6378388.0, 1 / 297.0};
inline constexpr Ellipsoid kClarke1866{6378206.4, 1 / 294.978698214};
inline constexpr Ellipsoid kBessel1841{6377397.155, 1 / 299.1528128};
inline constexpr Ellipsoid kAiry1830{6377563.396, 1 / 299.3249646};
inline constexpr Ellipsoid kKrassovsky1940{6378245.0, 1 / 298.3};

// The ellipsoid of a datum as CompeGPS names it in its "G" line. Case,
// blanks, "-" and "_" do not matter, and words after a known name ("NAD27
// CONUS") neither. Nothing for a datum not in the table.
std::optional<Ellipsoid> EllipsoidOfDatum(std::string_view datum);

struct UtmPosition {
  int zone = 0;       // 1 to 60
  bool north = true;  // from the band letter: C to M south, N to X north
  double easting = 0;
  double northing = 0;
};

// "19H", "405124", "6386692": nothing unless the zone is a number from 1
// to 60 followed by a band letter (either case, I and O excepted) and both
// distances are plain decimal numbers.
std::optional<UtmPosition> ParseUtm(std::string_view zone, std::string_view easting,
                                    std::string_view northing);

struct Degrees {
  double latitude;
  double longitude;  // from -180 to 180
};

Degrees UtmToDegrees(const UtmPosition& position, const Ellipsoid& ellipsoid);

// The decimal text the CompeGPS files use for degrees: ten decimals, "-"
// for south and west.
std::string DegreesText(double degrees);

}  // namespace vialtrex
