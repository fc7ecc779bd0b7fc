// UTM positions against GeographicLib's own command-line tools: GeoConvert
// for WGS 84, TransverseMercatorProj with the ellipsoid written out here
// for the other datums. The tools are Debian's, so only the Linux build
// runs this.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "formats/utm.h"
#include "testkit/peers.h"

namespace vialtrex {
namespace {

// The first line a shell command prints.
std::string FirstLineOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  return read ? line : "";
}

struct Case {
  const char* datum;
  const char* zone;
  const char* easting;
  const char* northing;
  // "a f" for TransverseMercatorProj; empty for WGS 84, which GeoConvert
  // takes on its own.
  const char* ellipsoid;
};

const Case kCases[] = {
    {"WGS 84", "19H", "405124", "6386692", ""},       // south, the Andes
    {"WGS 84", "30T", "440000", "4474000", ""},       // north, Madrid
    {"WGS 84", "1N", "150000", "100000", ""},         // west of the antimeridian
    {"WGS 84", "60N", "850000", "100000", ""},        // past it: a western longitude
    {"WGS 84", "60g", "300000.5", "5200000.25", ""},  // south, small band letter
    {"WGS 84", "1C", "500000", "1500000", ""},        // far south
    {"European 1950", "30S", "720000", "4100000", "6378388 1/297"},
    {"NAD27 CONUS", "13S", "500000", "3900000", "6378206.4 1/294.9786982"},
    {"NAD83", "17T", "630000", "4830000", "6378137 1/298.257222101"},
    {"ETRS89", "32U", "500000", "5800000", "6378137 1/298.257222101"},
    {"Potsdam Rauenberg DHDN", "32U", "400000", "5500000", "6377397.155 1/299.1528128"},
    {"OSGB 1936", "30U", "500000", "5700000", "6377563.396 1/299.3249646"},
    {"Tokyo", "54S", "380000", "3950000", "6377397.155 1/299.1528128"},
};

TEST(Utm, AgreesWithGeographicLibTools) {
  VIALTREX_NEED_PEER("GeoConvert", "GeoConvert --version");
  for (const Case& c : kCases) {
    const std::optional<Ellipsoid> ellipsoid = EllipsoidOfDatum(c.datum);
    ASSERT_TRUE(ellipsoid) << c.datum;
    const std::optional<UtmPosition> position = ParseUtm(c.zone, c.easting, c.northing);
    ASSERT_TRUE(position) << c.zone;
    const Degrees got = UtmToDegrees(*position, *ellipsoid);

    const std::string zone(c.zone);
    const int number = std::stoi(zone);
    const char band = static_cast<char>(std::toupper(static_cast<unsigned char>(zone.back())));
    std::string command;
    if (*c.ellipsoid == '\0') {
      command = "echo '" + std::to_string(number) + (band >= 'N' ? "n " : "s ") + c.easting + " " +
                c.northing + "' | GeoConvert -p 5";
    } else {
      std::ostringstream input;
      input.precision(12);
      input << std::stod(c.easting) - 500000 << " "
            << std::stod(c.northing) - (band >= 'N' ? 0 : 10000000);
      command = "echo '" + input.str() + "' | TransverseMercatorProj -r -k 0.9996 -l " +
                std::to_string(6 * number - 183) + " -e " + c.ellipsoid + " -p 10";
    }
    std::istringstream expected(FirstLineOf(command));
    double latitude = 0, longitude = 999;
    expected >> latitude >> longitude;
    ASSERT_FALSE(expected.fail()) << command;
    if (longitude > 180) longitude -= 360;
    EXPECT_NEAR(got.latitude, latitude, 1e-9) << c.datum << " " << c.zone;
    EXPECT_NEAR(got.longitude, longitude, 1e-9) << c.datum << " " << c.zone;
  }
}

}  // namespace
}  // namespace vialtrex
