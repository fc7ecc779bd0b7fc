#include "formats/datum_shift.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Math.hpp>
#include <string>

#include "core/text.h"

namespace vialtrex {

namespace {

constexpr Ellipsoid kModifiedAiry{6377340.189, 1 / 299.3249646};
// Clarke 1880 as the French survey defines it: a and b, b = 6356515 m.
constexpr Ellipsoid kClarke1880Ign{6378249.2, (6378249.2 - 6356515.0) / 6378249.2};

struct ShiftEntry {
  const char* name;  // lower-case letters and digits only
  Ellipsoid ellipsoid;
  double dx, dy, dz;  // metres, from the datum's centre to WGS 84's
};

// The shifts are those of the US National Imagery and Mapping Agency's
// TR 8350.2 (appendix B), which GPS receivers, GPSBabel and OziExplorer
// share; where a datum has several regions there, a bare name takes the
// region the users of these files mostly mean: European 1950 is its
// Western Europe shift (as GPSBabel reads it; the all-Europe mean, 2 m
// away, is "European 1950 mean"), NAD27 the contiguous United States.
// DHDN is not in that report: its shift is the one OziExplorer and the
// GDAL driver for its maps publish; NTF and the Dutch RD take the EPSG
// dataset's three-parameter shifts. WGS 72 is taken as GPSBabel and
// OziExplorer take it, without the 0.554" turn about the pole.
constexpr ShiftEntry kShifts[] = {
    {"wgs84", kWgs84, 0, 0, 0},
    {"wgs1984", kWgs84, 0, 0, 0},
    {"nad83", kGrs80, 0, 0, 0},
    {"northamerica83", kGrs80, 0, 0, 0},
    {"etrs89", kGrs80, 0, 0, 0},
    {"etrf89", kGrs80, 0, 0, 0},
    {"gda94", kGrs80, 0, 0, 0},
    {"australiangeocentric1994gda94", kGrs80, 0, 0, 0},
    {"wgs72", kWgs72, 0, 0, 5},
    {"wgs1972", kWgs72, 0, 0, 5},
    {"european1950", kInternational1924, -87, -96, -120},
    {"ed50", kInternational1924, -87, -96, -120},
    {"european1950mean", kInternational1924, -87, -98, -121},
    {"ed50mean", kInternational1924, -87, -98, -121},
    {"european1950spainandportugal", kInternational1924, -84, -107, -120},
    {"european1950meanfrance", kInternational1924, -87, -96, -120},
    {"european1979", kInternational1924, -86, -98, -119},
    {"european1979mean", kInternational1924, -86, -98, -119},
    {"ed79", kInternational1924, -86, -98, -119},
    {"nad27", kClarke1866, -8, 160, 176},
    {"nad27conus", kClarke1866, -8, 160, 176},
    {"nad27alaska", kClarke1866, -5, 135, 172},
    {"nad27bahamas", kClarke1866, -4, 154, 178},
    {"nad27canada", kClarke1866, -10, 158, 187},
    {"nad27canalzone", kClarke1866, 0, 125, 201},
    {"nad27caribbean", kClarke1866, -7, 152, 178},
    {"nad27carribean", kClarke1866, -7, 152, 178},
    {"nad27central", kClarke1866, 0, 125, 194},
    {"nad27cuba", kClarke1866, -9, 152, 178},
    {"nad27greenland", kClarke1866, 11, 114, 195},
    {"nad27mexico", kClarke1866, -12, 130, 190},
    {"osgb1936", kAiry1830, 375, -111, 431},
    {"osgb36", kAiry1830, 375, -111, 431},
    {"ordsrvygrtbritn", kAiry1830, 375, -111, 431},
    {"potsdam", kBessel1841, 606, 23, 413},
    {"rauenberg", kBessel1841, 606, 23, 413},
    {"dhdn", kBessel1841, 606, 23, 413},
    {"potsdamrauenbergdhdn", kBessel1841, 606, 23, 413},
    {"tokyo", kBessel1841, -148, 507, 685},
    {"pulkovo1942", kKrassovsky1940, 28, -130, -95},
    {"pulkovo19421", kKrassovsky1940, 28, -130, -95},
    {"pulkovo19422", kKrassovsky1940, 28, -130, -95},
    {"ch1903", kBessel1841, 674, 15, 405},
    {"ireland1965", kModifiedAiry, 506, -122, 611},
    {"ntffrance", kClarke1880Ign, -168, -60, 320},
    {"ntf", kClarke1880Ign, -168, -60, 320},
    {"rijksdriehoeksmeting", kBessel1841, 593, 26, 478},
};

std::string Folded(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) folded.push_back(c);
  }
  return folded;
}

}  // namespace

WgsShift::WgsShift(const Ellipsoid& ellipsoid, double dx, double dy, double dz, bool identity)
    : source_(ellipsoid), dx_(dx), dy_(dy), dz_(dz), identity_(identity) {}

std::optional<WgsShift> WgsShift::ForDatum(std::string_view datum) {
  const std::string folded = Folded(datum);
  if (folded.empty()) return WgsShift(kWgs84, 0, 0, 0, true);
  for (const ShiftEntry& entry : kShifts) {
    if (folded != entry.name) continue;
    const bool identity = entry.dx == 0 && entry.dy == 0 && entry.dz == 0;
    return WgsShift(entry.ellipsoid, entry.dx, entry.dy, entry.dz, identity);
  }
  return std::nullopt;
}

Degrees WgsShift::ToWgs84(double latitude, double longitude) const {
  if (identity_) return {latitude, longitude};
  // The files' altitudes are above the sea, not the ellipsoid, and a GPX
  // keeps them so: the height taken here only carries the point across.
  double x = 0, y = 0, z = 0;
  const GeographicLib::Geocentric source(source_.a, source_.f);
  source.Forward(latitude, longitude, 0, x, y, z);
  double h = 0;
  Degrees shifted{};
  GeographicLib::Geocentric::WGS84().Reverse(x + dx_, y + dy_, z + dz_, shifted.latitude,
                                             shifted.longitude, h);
  shifted.longitude = GeographicLib::Math::AngNormalize(shifted.longitude);
  return shifted;
}

std::optional<WgsShift> FileShift(const Workspace& ws) {
  return WgsShift::ForDatum(Trim(ws.DatumText));
}

}  // namespace vialtrex
