// Files as other programs write them, converted end to end: GPX in the
// single-byte encodings of Windows and Latin-9, OziExplorer tracks under
// another title, OziExplorer and CompeGPS files saved as UTF-8 without a
// byte-order mark; and the GPX output, which is refused for a datum
// without a known shift to WGS 84 while the other outputs are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "testkit/cli_run.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::CliRun;
using testing::Convert;
using testing::TempFolder;

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string GpxIn(const std::string& encoding, const std::string& name) {
  return "<?xml version=\"1.0\" encoding=\"" + encoding +
         "\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
         "<wpt lat=\"40.5\" lon=\"-3.25\"><name>" +
         name + "</name></wpt>\n</gpx>\n";
}

std::string OziWaypointsOut(const std::string& name) {
  return "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n1," + name +
         ",40.5,-3.25,, 0, 0, 3,         0,     65535,, 0, 0,    0,   -777, 6, 0,17,0,10.0,2,,,"
         "\r\n";
}

// The same name in each declared encoding, and what the OziExplorer file
// holds in Windows-1252: "€" is 0x80 there, 0xA4 in Latin-9, and 0xA4 is
// "¤" in Latin-1.
TEST(InputVariants, GpxInTheSingleByteEncodingsOfWindowsAndLatin9) {
  const struct {
    const char* encoding;
    std::string name;  // in that encoding
    std::string written;
  } cases[] = {
      {"windows-1252",
       "Pe\xF1"
       "alara \x80 \x9C",
       "Pe\xF1"
       "alara \x80 \x9C"},
      {"CP1252",
       "\x93Pe\xF1"
       "a\x94",
       "\x93Pe\xF1"
       "a\x94"},
      {"ISO-8859-15",
       "Pe\xF1"
       "alara \xA4 \xBD",
       "Pe\xF1"
       "alara \x80 \x9C"},
      {"latin-9", "\xA6\xA8", "\x8A\x9A"},
      {"latin1",
       "Pe\xF1"
       "alara \xA4",
       "Pe\xF1"
       "alara \xA4"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string source = GpxIn(c.encoding, c.name);
    folder.Write("a.gpx", source);
    const CliRun run = Convert({folder.path() + "a.gpx"});
    EXPECT_EQ(run.code, 0) << c.encoding << run.err;
    EXPECT_EQ(folder.Read("Ozi/a.wpt"), OziWaypointsOut(c.written)) << c.encoding;
    EXPECT_EQ(folder.Read("Gpx/a.gpx"), source) << c.encoding;
  }
  // An encoding still unknown is refused as before, nothing written.
  TempFolder folder;
  folder.Write("k.gpx", GpxIn("KOI8-R", "\xF0\xC9\xCB"));
  const CliRun run = Convert({folder.path() + "k.gpx"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Holds(run.err, "codificación")) << run.err;
  EXPECT_FALSE(folder.Exists("Ozi"));
  EXPECT_FALSE(folder.Exists("Gpx"));
}

const std::string kTrackLines =
    "WGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,My Track,0,0,2,8421376\r\n0\r\n"
    "39.984702,116.318417,0,492,39744.1201851852,2008-10-23,02:53:04\r\n"
    "39.984683,116.31845,0,492,39744.1202546296,2008-10-23,02:53:10\r\n";

// The research data set's title line, or any other, in place of the
// format's own: the track is read when lines 2 to 6 are the format's.
TEST(InputVariants, OziTrackUnderAnotherTitle) {
  TempFolder folder;
  folder.Write("g.plt", "Geolife trajectory\r\n" + kTrackLines);
  const CliRun run = Convert({folder.path() + "g.plt"});
  EXPECT_EQ(run.code, 0) << run.err;
  // 492 ft is 149.9616 m; day 39744.1201851852 is 23 October 2008, 02:53:04.
  EXPECT_EQ(
      folder.Read("Compe/g.trk"),
      testing::CrLf({"G  WGS 84", "U  1", "C  255 0 0 2 -1.000000",
                     "T  A 39.984702\xBAN 116.318417\xBA"
                     "E 23-OCT-08 02:53:04 N 149.9616 0.0 0.0 0.0 0 -1000.0 -1.0 -1 -1.0 -1.0",
                     "t 4294967295|My Track|-1|-1",
                     "T  A 39.984683\xBAN 116.318450\xBA"
                     "E 23-OCT-08 02:53:10 s 149.9616 0.0 0.0 0.0 0 -1000.0 -1.0 -1 -1.0 "
                     "-1.0"}));
  EXPECT_EQ(folder.Read("Ozi/g.plt"), "Geolife trajectory\r\n" + kTrackLines);
}

// Anything short of the layout stays unrecognised: nothing written.
TEST(InputVariants, TitledTrackWithoutTheLayoutIsRefused) {
  const std::string notTrack[] = {
      "Geolife trajectory\r\nWGS 84\r\nAltitude in metres\r\nReserved 3\r\n0,2,255,T,0\r\n0\r\n",
      "Geolife trajectory\r\nWGS 84\r\nAltitude is in Feet\r\nNothing\r\n0,2,255,T,0\r\n0\r\n",
      "Geolife trajectory\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2\r\n0\r\n",
      "Geolife trajectory\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\nT,2,255,T\r\n0\r\n",
      "Geolife trajectory\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,T\r\nx\r\n",
      "Geolife trajectory\r\n\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,T\r\n0\r\n",
      "Geolife trajectory\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,T\r\n",
  };
  for (const std::string& bytes : notTrack) {
    TempFolder folder;
    folder.Write("n.plt", bytes);
    const CliRun run = Convert({folder.path() + "n.plt"});
    EXPECT_EQ(run.code, 1) << bytes;
    EXPECT_FALSE(folder.Exists("Ozi")) << bytes;
    EXPECT_FALSE(folder.Exists("Compe")) << bytes;
  }
}

// Saved as UTF-8 without a mark and without the degree mark that used to
// give it away: read as UTF-8, the copy keeps the file's own bytes.
TEST(InputVariants, Utf8WithoutMarkFromItsLetters) {
  const struct {
    const char* file;
    std::string bytes;
    const char* output;
    std::string holds;
  } cases[] = {
      {"o.wpt",
       "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
       "1,Pe\xC3\xB1"
       "alara,40.786,-3.95,, 0, 0, 3, 0, 65535,Cumbre \xE2\x82\xAC, 0, 0, 0, -777\r\n",
       "Compe/o.wpt",
       "W  Pe\xF1"
       "alara A 40.7860000000\xBAN 3.9500000000\xBAW"},
      {"c.wpt",
       "G  European 1950\r\nU  0\r\nW  Pe\xC3\xB1"
       "alara 30T 414000 4516000 27-MAR-62 00:00:00 "
       "2428.000000\r\n",
       "Ozi/c.wpt",
       "1,Pe\xF1"
       "alara,"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write(c.file, c.bytes);
    const CliRun run = Convert({folder.path() + c.file});
    EXPECT_EQ(run.code, 0) << c.file << run.err;
    const std::string out = folder.Read(c.output);
    EXPECT_TRUE(Holds(out, c.holds)) << c.file << "\n" << out;
    EXPECT_FALSE(Holds(out, "\xC3")) << c.file << "\n" << out;
  }
}

// The GPX alone is refused for a datum the shift table does not hold,
// named in the message; the other outputs are written. Names are matched
// whole, case and punctuation aside; an empty datum line is WGS 84.
TEST(GpxOutputDatum, UnknownDatumRefusesOnlyTheGpx) {
  const struct {
    const char* datum;
    bool known;
  } cases[] = {
      {"Ord Srvy Grt Britn", true},
      {"ord srvy grt britn", true},
      {"European 1950 (Spain and Portugal)", true},
      {"NAD27-CONUS", true},
      {"Potsdam Rauenberg DHDN", true},
      {"", true},
      {"NAD27 Hawaii", false},
      {"Bessel 1841", false},
      {"European 1950 x", false},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("p.wpt",
                 "OziExplorer Waypoint File Version 1.1\r\n" + std::string(c.datum) +
                     "\r\nReserved 2\r\ngarmin\r\n1,P,40.5,-3.25,, 0, 0, 3, 0, 65535,\r\n");
    const CliRun run = Convert({"--gpx", folder.path() + "p.wpt"});
    EXPECT_TRUE(folder.Exists("Compe/p.wpt")) << c.datum;
    EXPECT_EQ(folder.Exists("Gpx/p.gpx"), c.known) << c.datum;
    EXPECT_EQ(run.code, c.known ? 0 : 1) << c.datum << run.err;
    if (!c.known) {
      EXPECT_TRUE(Holds(run.err, "No se escribió el GPX de «" + folder.path() +
                                     "p.wpt»: sus coordenadas están en el datum «" + c.datum +
                                     "», que no se sabe pasar a WGS 84"))
          << run.err;
    }
  }
}

}  // namespace
}  // namespace vialtrex
