// Calibrated maps through the command line: .map to .imp and back keeps
// what both formats hold, projections neither holds are refused, and the
// image follows its calibration.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "conversion/opening.h"
#include "formats/ozi_map.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// Puts a CR before each LF without looking at what precedes it, so the text passed in must have
// bare LF ends. A text that already had CRLF would come out with two CRs per line.
std::string Crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Builds a whole .map around the four parts a test varies. The points must end in a line feed,
// because "Projection Setup," is joined straight onto them, while the setup must not, as its line
// end is added here.
std::string OziMap(const std::string& image, const std::string& projection,
                   const std::string& points, const std::string& setup) {
  std::string text = "OziExplorer Map Data File Version 2.2\nPrueba\n" + image +
                     "\n1 ,Map Code,\nWGS 84,WGS 84,   0.0000,   0.0000,WGS 84\nReserved 1\n"
                     "Reserved 2\nMagnetic Variation,,,E\nMap Projection," +
                     projection + ",PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\n" + points +
                     "Projection Setup," + setup +
                     "\nMM0,Yes\nMMPNUM,4\nMMPXY,1,0,0\nMMPXY,2,1000,0\nMMPXY,3,1000,800\n"
                     "MMPXY,4,0,800\nIWH,Map Image Width/Height,1000,800\n";
  return Crlf(text);
}

// Angles are whole degrees and decimal minutes with a letter: 54, 36.000000,N is 54.6 and 3,
// 30.000000,W is -3.5. The grid fields stay blank, so these points have positions in degrees only.
const std::string kDegreePoints =
    "Point01,xy,   10,   20,in, deg,  54, 36.000000,N,   3, 30.000000,W, grid,   ,  ,  ,N\n"
    "Point02,xy,  990,   35,in, deg,  54, 36.600000,N,   2, 54.000000,W, grid,   ,  ,  ,N\n"
    "Point03,xy,  500,  790,in, deg,  54, 18.000000,N,   3, 12.000000,W, grid,   ,  ,  ,N\n";

// Parses .map bytes directly, without the command line. The lines are views, so the bytes have to
// outlive the parsing; a temporary passed as the argument does.
Calibration Read(const std::string& bytes) {
  std::vector<std::string_view> lines = SplitLines(bytes);
  CalibrationRead read = ReadOziMapLines(lines);
  // ASSERT needs a function returning void, so a refusal is recorded here and an empty Calibration
  // is returned. Callers therefore check the number of points before they index them.
  EXPECT_TRUE(read.calibration) << read.refusal;
  return read.calibration.value_or(Calibration{});
}

// Runs one conversion and joins both output streams, so a test can look for a text without knowing
// which stream carries it. Earlier contents of messages are replaced.
int Convert(const std::string& path, std::string& messages) {
  std::ostringstream out, err;
  const int status = RunConvert({path}, out, err);
  messages = out.str() + err.str();
  return status;
}

// Compares the parsed calibrations before and after, not the bytes, so the layout of the .map may
// change on the way as long as its values do not.
TEST(MapRoundTrip, MapThroughImpAndBackKeepsProjectionDatumPointsAndBorder) {
  const std::string sources[] = {
      ReadBytes(std::string(VIALTREX_TEST_DATA) + "/ozi_map/input/Guadarrama.map"),
      OziMap("tm.jpg", "Transverse Mercator", kDegreePoints, "49,-2,0.9996012717,400000,-100000"),
      OziMap("lcc.jpg", "Lambert Conformal Conic", kDegreePoints, "46.5,3,,700000,6600000,44,49"),
      OziMap("merc.jpg", "Mercator", kDegreePoints, "0,-3,1,0,0"),
      OziMap("ll.jpg", "Latitude/Longitude", kDegreePoints, ""),
  };
  // Each source gets its own folder. All are written as m.map, and a file left by the previous
  // source could otherwise pass for the result of this one.
  for (const std::string& source : sources) {
    TempFolder folder;
    std::string messages;
    ASSERT_EQ(Convert(folder.Write("m.map", source), messages), 0) << messages;
    // Output goes into a folder beside the input, so converting Compe/m.imp gives Compe/Ozi/m.map
    // and leaves the first m.map as it was.
    ASSERT_EQ(Convert(folder.path() + "Compe/m.imp", messages), 0) << messages;
    const Calibration before = Read(source);
    const Calibration after = Read(folder.Read("Compe/Ozi/m.map"));
    EXPECT_EQ(after.projection, before.projection);
    EXPECT_EQ(after.datum, before.datum);
    // Only the bare file name is expected back. Without a backslash find_last_of gives npos, and
    // npos + 1 wraps to 0, so the whole name is compared.
    EXPECT_EQ(after.image, before.image.substr(before.image.find_last_of('\\') + 1));
    // Runs once; it only gives the two setups the short names a and b.
    for (const auto& [a, b] : {std::pair{&after.setup, &before.setup}}) {
      EXPECT_EQ(std::tie(a->latOrigin, a->lonOrigin, a->scale, a->falseEasting, a->falseNorthing,
                         a->lat1, a->lat2),
                std::tie(b->latOrigin, b->lonOrigin, b->scale, b->falseEasting, b->falseNorthing,
                         b->lat1, b->lat2));
    }
    // Stops the test on a different count, since the loop indexes after.points up to the size of
    // before.points.
    ASSERT_EQ(after.points.size(), before.points.size());
    for (std::size_t i = 0; i < before.points.size(); ++i) {
      const CalibrationPoint& p = before.points[i];
      const CalibrationPoint& q = after.points[i];
      EXPECT_EQ(std::tie(q.x, q.y, q.grid, q.zone, q.north, q.easting, q.northing),
                std::tie(p.x, p.y, p.grid, p.zone, p.north, p.easting, p.northing));
      // Angles are turned into text and back twice, so they get a tolerance, about a tenth of a
      // millimetre on the ground. Pixels and grid values above must match exactly.
      EXPECT_NEAR(q.latitude, p.latitude, 1e-9);
      EXPECT_NEAR(q.longitude, p.longitude, 1e-9);
    }
    ASSERT_EQ(after.border.size(), before.border.size());
    for (std::size_t i = 0; i < before.border.size(); ++i) {
      EXPECT_EQ(after.border[i].x, before.border[i].x);
      EXPECT_EQ(after.border[i].y, before.border[i].y);
    }
    EXPECT_EQ(after.width + "x" + after.height, before.width + "x" + before.height);
  }
}

// A minus sign and a southern letter each make the angle negative, and together they do not cancel
// out: -40, 30 with S is still -40.5. In "-0" the sign must survive although the whole degrees are
// zero, giving -0.5.
TEST(MapPoints, HemisphereAndSignEachMakeAnAngleSouthOrWest) {
  const std::pair<std::string, double> cases[] = {
      {"  40, 30.000000,N", 40.5},  {"  40, 30.000000,S", -40.5}, {" -40, 30.000000,S", -40.5},
      {" -40, 30.000000,N", -40.5}, {"  -0, 30.000000,N", -0.5},
  };
  for (const auto& [latitude, want] : cases) {
    const Calibration map = Read(OziMap(
        "x.jpg", "Latitude/Longitude",
        "Point01,xy,1,2,in, deg," + latitude + ",   3, 15.000000,W, grid,   ,  ,  ,N\n", ""));
    ASSERT_EQ(map.points.size(), 1u);
    EXPECT_DOUBLE_EQ(map.points[0].latitude, want) << latitude;
    // 3, 15.000000,W is -(3 + 15/60) = -3.25, and the sign of the latitude must not affect it.
    EXPECT_DOUBLE_EQ(map.points[0].longitude, -3.25) << latitude;
  }
}

// The values are chosen to expose default stream formatting, which keeps six digits: 10000000
// would turn into 1e+07 and 400000.125 into 400000.
TEST(MapPoints, GridPositionsAreWrittenInPlainDecimals) {
  TempFolder folder;
  const std::string imp = Crlf(
      "CompeGPS MAP File\n<Header>\nProjection=0,UTM,19,S,\nDatum=WGS 84\n</Header>\n"
      "<Calibration>\nP0=5,6,19H,300000,10000000\nP1=7,8,19H,400000.125,6200000\n"
      "P2=1,9,19H,350000,6300000\n</Calibration>\n");
  std::string messages;
  ASSERT_EQ(Convert(folder.Write("s.imp", imp), messages), 0) << messages;
  const std::string map = folder.Read("Ozi/s.map");
  // P0 becomes Point01, as the .map counts from one. The degree fields stay blank, and the closing
  // S agrees with both the header and band H, which lies south of the equator.
  EXPECT_NE(map.find("Point01,xy,5,6,in, deg,    ,        ,N,    ,        ,W, grid,19,300000,"
                     "10000000,S\r\n"),
            std::string::npos)
      << map;
  EXPECT_NE(map.find(", grid,19,400000.125,6200000,S\r\n"), std::string::npos) << map;
}

TEST(MapPassedOver, WhatTheImpCannotHoldIsCounted) {
  // The title, a magnetic variation of 1.5 and an open position of 1200,900;
  // a title that is the image's name and the fixed texts count for nothing.
  const std::pair<std::string, std::string> cases[] = {
      {ReadBytes(std::string(VIALTREX_TEST_DATA) + "/ozi_map/input/Guadarrama.map"), "3 datos"},
      {OziMap("Prueba.jpg", "Latitude/Longitude", kDegreePoints, ""), ""},
  };
  for (const auto& [source, warning] : cases) {
    TempFolder folder;
    std::string messages;
    ASSERT_EQ(Convert(folder.Write("m.map", source), messages), 0) << messages;
    // Comparing two truth values checks both directions at once: the notice must appear when a
    // count is expected and must be missing otherwise.
    EXPECT_EQ(messages.find("datos del mapa") != std::string::npos, !warning.empty()) << messages;
    if (!warning.empty()) {
      EXPECT_NE(messages.find(warning), std::string::npos) << messages;
    }
  }
}

TEST(MapRefusal, AProjectionNeitherCarriesIsNamedAndNothingIsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"p.map", OziMap("p.jpg", "Polyconic (American)", kDegreePoints, "")},
      {"p.imp", ReadBytes(std::string(VIALTREX_PEER_MAPS) + "/polyconic.imp")},
  };
  for (const auto& [name, bytes] : cases) {
    TempFolder folder;
    // With the image present, a missing output folder also shows that a refused map does not get
    // its image copied.
    folder.Write("p.jpg", "imagen");
    std::string messages;
    // The exit status is not looked at; the message and the missing folders decide.
    Convert(folder.Write(name, bytes), messages);
    EXPECT_NE(messages.find("«Polyconic (American)»"), std::string::npos) << messages;
    EXPECT_FALSE(folder.Exists("Ozi")) << name;
    EXPECT_FALSE(folder.Exists("Compe")) << name;
  }
}

TEST(MapImage, GoesBesideTheCalibrationOrAWarningSaysWhy) {
  struct Case {
    std::string named;   // on line 3 of the .map
    std::string beside;  // the file beside the .map, or empty
    std::string copied;  // the name it must have in Compe/, or empty
    std::string warning;
  };
  // The first case finds scan.jpg although the .map says Scan.JPG, and the copy takes the name
  // found on disk. The last one has its image beside it, yet it is not copied because of its
  // format.
  const Case cases[] = {
      {"C:\\Mapas\\Scan.JPG", "scan.jpg", "scan.jpg", ""},
      {"Scan.JPG", "Scan.JPG", "Scan.JPG", ""},
      {"D:\\otro\\scan.png", "", "", "no se ha encontrado la imagen «scan.png»"},
      {"C:\\Mapas\\scan.ozf2", "scan.ozf2", "", "«scan.ozf2» es de un formato que solo abre"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // The length is given because the bytes contain a NUL, where a plain literal would end. The
    // CR, LF and NUL would show up a copy made in text mode or cut short.
    const std::string image = std::string("\xFF\xD8 bytes \r\n\0 of an image", 24);
    if (!c.beside.empty()) folder.Write(c.beside, image);
    std::string messages;
    ASSERT_EQ(
        Convert(folder.Write("m.map", OziMap(c.named, "Latitude/Longitude", kDegreePoints, "")),
                messages),
        0)
        << messages;
    // The calibration is written and the status is 0 in each case; an image that cannot be copied
    // costs only a warning.
    ASSERT_TRUE(folder.Exists("Compe/m.imp"));
    if (!c.copied.empty()) {
      EXPECT_EQ(folder.Read("Compe/" + c.copied), image) << c.named;
      // The line ends on both sides make this match the whole Bitmap line, so a name with a folder
      // left in it would fail.
      EXPECT_NE(folder.Read("Compe/m.imp").find("\r\nBitmap=" + c.copied + "\r\n"),
                std::string::npos);
    } else {
      EXPECT_FALSE(folder.Exists("Compe/" + std::string(BareName(c.named)))) << c.named;
    }
    if (!c.warning.empty()) {
      EXPECT_NE(messages.find(c.warning), std::string::npos) << messages;
    } else {
      EXPECT_EQ(messages.find("imagen"), std::string::npos) << messages;
    }
  }
}

}  // namespace
}  // namespace vialtrex
