// The GPX bridge's rules that the peer test does not show one by one:
// encodings, namespaces and versions, times, what is refused and why, the
// empty file, and --gpx leaving the usual outputs alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "formats/gpx_reader.h"
#include "testkit/cli_run.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::CliRun;
using testing::Convert;
using testing::TempFolder;
using testing::Tree;

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

// Every accepted form is brought to the same second, 07:00:00 UTC on 1 June 2023, and the refused
// ones give kNoTime instead of a near guess.
TEST(GpxTime, ReadsTheFormsOfXmlDateTime) {
  const TrackTime base = FromCivil({2023, 6, 1, 7, 0, 0});
  EXPECT_EQ(ParseGpxTime("2023-06-01T07:00:00Z"), base);
  // Blanks around the value are passed over and the fraction is cut, not rounded: .999 still gives
  // second 0.
  EXPECT_EQ(ParseGpxTime(" 2023-06-01T07:00:00.999Z "), base);
  // A time without a zone is taken as UTC.
  EXPECT_EQ(ParseGpxTime("2023-06-01T07:00:00"), base);
  // The offset is taken away from the local time to reach UTC: 09:30 less 02:30 is 07:00.
  EXPECT_EQ(ParseGpxTime("2023-06-01T09:30:00+02:30"), base);
  // A negative offset adds, here across the end of a month: 23:00 on 31 May plus 8 hours is 07:00
  // on 1 June.
  EXPECT_EQ(ParseGpxTime("2023-05-31T23:00:00-08:00"), base);
  // In turn: empty, no time of day, a day June does not have, hour 24, a point without digits, a
  // cut offset, a blank for the T, and text after the Z.
  for (const char* bad :
       {"", "2023-06-01", "2023-06-31T07:00:00Z", "2023-06-01T24:00:00Z", "2023-06-01T07:00:00.Z",
        "2023-06-01T07:00:00+2", "2023-06-01 07:00:00Z", "2023-06-01T07:00:00Zx"}) {
    EXPECT_EQ(ParseGpxTime(bad), kNoTime) << bad;
  }
}

// Each encoding the declaration may name, the same waypoint.
TEST(GpxInput, ReadsEveryEncodingExpatKnowsAndGpx10) {
  // The ñ is the single byte F1, as in Latin-1. The literal is split after it because the next
  // letter, a, is also a hexadecimal digit and would be read into the escape. The plus sign of the
  // latitude has to be gone in the output, which holds 40.5.
  const std::string body =
      "<wpt lat=\"+40.5\" lon=\"-3.25\"><name>Pe\xF1"
      "a</name></wpt></gpx>";
  // FF FE is the little-endian byte-order mark, so each ASCII character that follows is its own
  // byte and then a zero.
  std::string utf16 = "\xFF\xFE";
  const std::string ascii =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><gpx version=\"1.0\" "
      "xmlns=\"http://www.topografix.com/GPX/1/0\"><wpt lat=\"40.5\" lon=\"-3.25\"><name>Pe";
  for (const char c : ascii) utf16 += std::string{c, '\0'};
  // The length is given because a string built from the bare literal would end at the first zero.
  // The four bytes are ñ and a.
  utf16 += std::string("\xF1\0a\0", 4);
  for (const char c : std::string("</name></wpt></gpx>")) utf16 += std::string{c, '\0'};
  // Two cases have no namespace and are still read. In the prefixed one, the inner g:name sits in
  // a foreign element under extensions and must not replace the name of the waypoint.
  const std::pair<const char*, std::string> cases[] = {
      {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><gpx version=\"1.1\">" + body},
      {"utf8",
       "<?xml version=\"1.0\"?><gpx version=\"1.0\">" + std::string("<wpt lat=\"40.5\" "
                                                                    "lon=\"-3.25\"><name>Pe\xC3\xB1"
                                                                    "a</name></wpt></gpx>")},
      {"utf16", utf16},
      {"prefixed",
       "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\"><g:wpt "
       "lat=\"40.5\" lon=\"-3.25\"><g:name>Pe\xC3\xB1"
       "a</g:name><g:extensions><x:y "
       "xmlns:x=\"urn:x\"><g:name>no</g:name></x:y></g:extensions></g:wpt></g:gpx>"},
  };
  for (const auto& [label, bytes] : cases) {
    TempFolder folder;
    folder.Write("a.gpx", bytes);
    const CliRun run = Convert({folder.path() + "a.gpx"});
    EXPECT_EQ(run.code, 0) << label << run.err;
    // One expected text serves all the cases: whatever the source encoding, ñ is written as the
    // Windows-1252 byte F1.
    EXPECT_EQ(folder.Read("Ozi/a.wpt"),
              "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
              "1,Pe\xF1"
              "a,40.5,-3.25,, 0, 0, 3,         0,     65535,, 0, 0,    0,   -777, 6, "
              "0,17,0,10.0,2,,,\r\n")
        << label;
    // The copy in Gpx is the source byte for byte, not the text as decoded.
    EXPECT_EQ(folder.Read("Gpx/a.gpx"), bytes) << label;
  }
}

// Nothing copied, nothing written, one clear line, exit status 1.
TEST(GpxInput, HostileOrBrokenXmlIsRefusedWithoutAWrite) {
  const std::string deep = std::string(200 * 5, ' ');
  // A hundred elements are opened and none closed, so the document is broken as well as deep. The
  // message expected is the one on depth, which therefore has to come before the end of the input
  // is reached.
  std::string nested = kHead + "<extensions>";
  for (int i = 0; i < 100; ++i) nested += "<a>";
  // The oversized cases lie just past their limits: 70000 characters of text against 65536, and
  // 5000 of attribute against 4096. The last case is well formed but has only an unused name, an
  // empty route and an empty segment.
  const std::pair<std::string, const char*> cases[] = {
      {"<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
       "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><gpx version=\"1.1\"><wpt lat=\"1\" "
       "lon=\"1\"><name>&b;</name></wpt></gpx>",
       "DOCTYPE"},
      {"<?xml version=\"1.0\"?><!DOCTYPE gpx SYSTEM \"file:///etc/passwd\"><gpx/>", "DOCTYPE"},
      {nested, "64 niveles"},
      {kHead + "<wpt lat=\"1\" lon=\"1\"><name>" + std::string(70000, 'x') + "</name></wpt></gpx>",
       "64 KiB"},
      {kHead + "<wpt lat=\"1\" lon=\"1\" x=\"" + std::string(5000, 'x') + "\"/></gpx>", "4 KiB"},
      {kHead + "<wpt lat=\"1\" lon=\"1\"><name>\xFF\xFE</name></wpt></gpx>", "bien formado"},
      {kHead + "<wpt lat=\"1\" lon=\"1\"><name>a</wpt></gpx>", "línea 3"},
      {kHead + "<wpt lat=\"1\" lon=\"1\"/>", "bien formado"},
      {"<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><gpx version=\"1.1\"/>", "codificación"},
      {"<gpx version=\"2.0\"><wpt lat=\"1\" lon=\"1\"/></gpx>", "versión «2.0»"},
      {kHead + "<metadata><name>x</name></metadata><rte><name>r</name></rte><trk><trkseg/></trk>"
               "</gpx>",
       "ningún waypoint"},
  };
  for (const auto& [bytes, reason] : cases) {
    TempFolder folder;
    folder.Write("h.gpx", bytes);
    const CliRun run = Convert({folder.path() + "h.gpx"});
    EXPECT_EQ(run.code, 1) << reason;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    // The list covers folders too, so not even an empty output folder may be left behind.
    EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{"h.gpx"}) << reason;
  }
  (void)deep;
}

// The extension alone does not make a file a GPX. The root element and its namespace count, and a
// file that fails there gets the general message, not one about broken XML.
TEST(GpxInput, OtherFilesNamedGpxAreNotRecognised) {
  for (const std::string& bytes :
       {std::string("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\n"), std::string(""),
        std::string("<kml><Placemark/></kml>"),
        std::string("<gpx xmlns=\"urn:other\" version=\"1.1\"/>")}) {
    TempFolder folder;
    folder.Write("x.gpx", bytes);
    const CliRun run = Convert({folder.path() + "x.gpx"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("formato no reconocido"), std::string::npos) << run.err;
    EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{"x.gpx"});
  }
}

TEST(GpxInput, PointsWithoutPositionAndForeignCharactersAreCountedInWarnings) {
  TempFolder folder;
  // Three points are dropped: latitude 91 is past the pole, x is no number, and one has no
  // latitude. Longitude -180 is on the limit and stays. In the name, the arrow and the last
  // character have no place in Windows-1252 and become question marks, while ñ has one and is not
  // counted: 2 in all.
  folder.Write("w.gpx",
               kHead +
                   "<wpt lat=\"91\" lon=\"1\"/><wpt lat=\"x\" lon=\"1\"/>"
                   "<wpt lon=\"1\"/><wpt lat=\"1.123456789012345678901234567890123456789012\" "
                   "lon=\"-180\"><name>\xE2\x86\x92 Ca\xC3\xB1, \xE6\x9D\xB1</name>"
                   "<cmt>l\xC3\xADnea\nnueva</cmt></wpt></gpx>");
  const CliRun run = Convert({folder.path() + "w.gpx"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("3 puntos sin latitud y longitud válidas"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("2 caracteres sin equivalente"), std::string::npos) << run.err;
  // Commas and line ends would break a record; the digits past forty
  // characters are cut, none rounded.
  EXPECT_NE(folder.Read("Ozi/w.wpt")
                .find("1,? Ca\xF1  ?,1.12345678901234567890123456789012345678,-180,, 0, 0, 3,"
                      "         0,     65535,l\xEDnea nueva,"),
            std::string::npos)
      << folder.Read("Ozi/w.wpt");
}

// Asked for, one GPX more per input and nothing else changes; its text is
// UTF-8 and escaped.
TEST(GpxOutput, AddsOneFileAndChangesNoOtherOutput) {
  const std::string wpt =
      "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
      "1,Ca\xF1<&>\",  40.251100,  -5.266900,38986.69, 0, 0, 3, 0, 65535,a \x80 b\r\n"
      "2,Malo,norte,-5.2,38986.69, 0, 0, 3, 0, 65535,\r\n";
  // The same input goes through twice, once without the option, so the first tree is the measure
  // for the second.
  TempFolder plain, asked;
  plain.Write("p.wpt", wpt);
  asked.Write("p.wpt", wpt);
  EXPECT_EQ(Convert({plain.path() + "p.wpt"}).code, 0);
  const CliRun run = Convert({"--gpx", asked.path() + "p.wpt"});
  // A point left out is a warning, not a failure: the status stays 0.
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("deja fuera 1 punto"), std::string::npos) << run.err;
  std::vector<std::string> want = Tree(plain.path());
  want.push_back("Gpx");
  want.push_back(testing::Native("Gpx/p.gpx"));
  // The two added names go at the end of the list, which has to be sorted again to compare equal
  // with the tree.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Tree(asked.path()), want);
  EXPECT_EQ(asked.Read("Compe/p.wpt"), plain.Read("Compe/p.wpt"));
  // The fraction .69 of a day is 59616 seconds, or 16:33:36. The byte 80 is the euro sign in
  // Windows-1252 and comes out as its three UTF-8 bytes.
  const std::string gpx = asked.Read("Gpx/p.gpx");
  // The record's date (38986.69 days) is carried as the point's time.
  EXPECT_NE(
      gpx.find("<wpt lat=\"40.251100\" lon=\"-5.266900\"><time>2006-09-26T16:33:36Z</time>"
               "<name>Ca\xC3\xB1&lt;&amp;&gt;&quot;</name><desc>a \xE2\x82\xAC b</desc></wpt>"),
      std::string::npos)
      << gpx;
  // The second record has a word for its latitude, so it is the one point the warning counts.
  EXPECT_EQ(gpx.find("Malo"), std::string::npos);
}

}  // namespace
}  // namespace vialtrex
