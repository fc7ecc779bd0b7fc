// UTM positions: datum names, what is no position, the degrees' text. The
// comparison with GeographicLib's own tools is in utm_tools_posix_test.cpp.
#include "formats/utm.h"

#include <gtest/gtest.h>

namespace vialtrex {
namespace {

TEST(Utm, DatumNamesAreMatchedLeniently) {
  const std::optional<Ellipsoid> wgs84 = EllipsoidOfDatum("WGS 84");
  // Must stop the test here, because the loop dereferences wgs84.
  ASSERT_TRUE(wgs84);
  for (const char* name : {"wgs84", "  WGS-84  ", "WGS 1984", "Wgs_84"}) {
    const std::optional<Ellipsoid> same = EllipsoidOfDatum(name);
    ASSERT_TRUE(same) << name;
    // Compared exactly: a different spelling has to lead to the same ellipsoid, not to one that is
    // nearly the same.
    EXPECT_EQ(same->a, wgs84->a) << name;
    EXPECT_EQ(same->f, wgs84->f) << name;
  }
  for (const char* name : {"European 1950 (Spain and Portugal)", "NAD27 Alaska",
                           "ord srvy grt britn", "Pulkovo 1942", "ED50"}) {
    // Checks only that the name is known, not which ellipsoid it gives.
    EXPECT_TRUE(EllipsoidOfDatum(name)) << name;
  }
  // Unknown datums are refused rather than guessed.
  for (const char* name : {"", "   ", "Datum Lisboa", "Hong Kong 1963", "WGS", "84"}) {
    // Parts of a known name are not enough: neither "WGS" nor "84" matches alone.
    EXPECT_FALSE(EllipsoidOfDatum(name)) << name;
  }
}

TEST(Utm, RejectsWhatIsNoUtmPosition) {
  const char* kBad[][3] = {
      {"0N", "500000", "0"},      {"61N", "500000", "0"},
      {"19I", "500000", "0"},     {"19O", "500000", "0"},
      {"19A", "500000", "0"},     {"19Y", "500000", "0"},
      {"19", "500000", "0"},      {"H19", "500000", "0"},
      {"1 9H", "500000", "0"},    {"19H", "-5", "0"},
      {"19H", "1e5", "0"},        {"19H", "405124,5", "0"},
      {"19H", "", "6386692"},     {"19H", "405124", "."},
      {"19H", "1000000", "0"},    {"19H", "405124", "10000001"},
      {"A", "405124", "6386692"}, {"W", "405124", "6386692"},
  };
  for (const auto& bad : kBad) {
    EXPECT_FALSE(ParseUtm(bad[0], bad[1], bad[2])) << bad[0] << " " << bad[1] << " " << bad[2];
  }
  // M is the last band south of the equator and N the first one north of it, so these two letters
  // test the border. Small letters are accepted.
  const std::optional<UtmPosition> south = ParseUtm("19M", "1", "2.5");
  ASSERT_TRUE(south);
  EXPECT_EQ(south->zone, 19);
  EXPECT_FALSE(south->north);
  EXPECT_TRUE(ParseUtm("7n", "1", "2")->north);
}

TEST(Utm, DegreesTextHasTenDecimals) {
  EXPECT_EQ(DegreesText(-32.65332902893), "-32.6533290289");
  EXPECT_EQ(DegreesText(178.8195225088), "178.8195225088");
  // Rounds to zero, and the minus sign must go with it; plain printf formatting would leave
  // -0.0000000000.
  EXPECT_EQ(DegreesText(-0.00000000001), "0.0000000000");
  EXPECT_EQ(DegreesText(0), "0.0000000000");
}

}  // namespace
}  // namespace vialtrex
