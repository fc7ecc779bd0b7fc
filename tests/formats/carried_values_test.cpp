// What a point carries besides its position (altitude, date and time,
// comment, names of any length, route names) reaching every output that
// has a field for it, and the layouts other programs write being read.
// Each case converts real files in a fresh folder and compares whole
// output lines; the expected values are worked out by hand (0.3048 m a
// foot, days since 30 December 1899).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/convert.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

// The bytes go to disk as they stand, so a case sets its own line ends and code page. The name
// matters as well: the outputs take their base name from it.
struct Input {
  std::string name;
  std::string bytes;
};

// Names one line of one output. In a Compe waypoint file two datum lines come first and a point
// takes two lines, so points stand at 2 and 4; a route file has its R line as well, so 3 and 5. In
// an Ozi waypoint file four head lines come first and a point takes one line, so points start at
// 4.
struct ExpectedLine {
  std::string output;  // relative to the folder of the inputs
  std::size_t line;    // counted from 0
  std::string text;    // without its line end
};

// The last three members have defaults, so a case may stop after its lines. One that expects a
// warning but has no options must still spell out {} and 0 to reach it.
struct Case {
  std::string title;
  std::vector<Input> inputs;
  std::vector<ExpectedLine> lines;
  std::vector<std::string> options = {};
  int status = 0;
  // A piece can pin a count: the one in the Nota case starts at the closing quote and colon, so
  // its 1 cannot match the end of 11.
  std::string warning = {};  // a piece of the standard error, when there must be one
};

// Only CR LF ends a line; a lone LF stays in the text and would show in the comparison. A last
// line without its line end still counts, and a final line end adds no empty line after it.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Wraps waypoints and routes in a GPX 1.1 root element. The body brings its own line ends.
std::string Gpx(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
         body + "</gpx>\n";
}

// Ends with a line end, so that point lines can follow at once.
const std::string kOziWptHead =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";
const std::string kOziRteHead =
    "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n";
// What follows the altitude on an expected Ozi waypoint line, the same whatever the input carried.
const std::string kOziTail = ", 6, 0,17,0,10.0,2,,,";
// The date and the fields after it, up to the comment, expected for Compe points dated 27-MAR-62
// 00:00:00. Waypoint outputs show 38986.6974105 for that date and route outputs 38986.6973959. The
// Gredos case goes the other way: 38986.6973959 becomes 27-MAR-62 00:00:00. An Ozi point with an
// empty date field also comes out as 27-MAR-62.
const std::string kFixedOziDate = "38986.6974105, 0, 0, 3,         0,     65535,";
// The second line of a Compe point, after its W line. The Variantes and Suelto inputs leave it out
// and must still be read.
const std::string kNavaid = "w Navaid-Green,0,0.0,65535,0,0,7,,-1.0";

// A comment of 300 characters: longer than any line the readers once cut.
const std::string kLongComment = [] {
  // The running size makes each piece different, so a lost or repeated stretch would show. The
  // last round goes from 299 to 317 characters, and the cut to 300 then leaves an S at the end, so
  // trimming trailing blanks cannot change the text.
  std::string text;
  while (text.size() < 300) text += "Sendero largo " + std::to_string(text.size()) + " ";
  return text.substr(0, 300);
}();

// Altitudes are metres in Compe and GPX and feet in Ozi: 1234.199951171875 / 0.3048 = 4049.212438.
// In Ozi -777 stands for no altitude: it becomes 0.000000 in Compe, and 0.000000 becomes -777 on
// the way back. An Ozi date counts days with the time as a fraction: 45078 is 1 June 2023, and
// 0.2916667 * 24 = 7 hours. Two-digit years serve for 1970 to 2069, so 18264.5 gives 01-JAN-1950
// 12:00:00.
const std::vector<Case>& Cases() {
  // Literals are split after a hex escape when the next letter is a hex digit: E after \xBA needs
  // it, N does not. Accented letters are one byte in Compe and Ozi files, F3 for ó, and UTF-8 in
  // GPX, C3 B3. Compe names under six characters are filled up, with _ in waypoint files (Base__)
  // and blanks in route files; on reading, _ becomes a blank. Ozi routes round longer coordinates
  // to six decimals, so 9.9999995 S gives -10.000000, while 0.5 stays as written.
  static const std::vector<Case> cases = {
      {"GPX altitudes of many digits reach the OziExplorer feet",
       {{"alt.gpx",
         Gpx("<wpt lat=\"1\" lon=\"2\"><ele>1234.199951171875</ele><name>a</name></wpt>\n"
             "<wpt lat=\"1\" lon=\"2\"><ele>999.7999877929688</ele><name>b</name></wpt>\n"
             "<wpt lat=\"1\" lon=\"2\"><ele>8848.86</ele><name>c</name></wpt>\n"
             "<wpt lat=\"1\" lon=\"2\"><ele>-12.5</ele><name>d</name></wpt>\n")}},
       {{"Ozi/alt.wpt", 4,
         "1,a,1,2,, 0, 0, 3,         0,     65535,, 0, 0,    0,   4049.212438" + kOziTail},
        {"Ozi/alt.wpt", 5,
         "2,b,1,2,, 0, 0, 3,         0,     65535,, 0, 0,    0,   3280.183687" + kOziTail},
        {"Ozi/alt.wpt", 6,
         "3,c,1,2,, 0, 0, 3,         0,     65535,, 0, 0,    0,   29031.692913" + kOziTail},
        {"Ozi/alt.wpt", 7,
         "4,d,1,2,, 0, 0, 3,         0,     65535,, 0, 0,    0,   -41.010499" + kOziTail}}},

      {"OziExplorer altitude, date and description reach CompeGPS",
       {{"Everest.wpt", kOziWptHead +
                            "1,Summit,27.988100,86.925000,45078.2916667, 0, 1, 3, 0, 65535,Top of "
                            "the world, 0, 0, 0, 29031.7, 6, 0,17,0,10.0,2,,,\r\n"
                            "2,Base,28.0,86.8,, 0, 1, 3, 0, 65535,, 0, 0, 0, -777, 6, 0,17\r\n"}},
       {{"Compe/Everest.wpt", 2,
         "W  Summit A 27.9881000000\xBAN 86.9250000000\xBA"
         "E 01-JUN-23 07:00:00 8848.86216 Top of the world"},
        {"Compe/Everest.wpt", 4,
         "W  Base__ A 28.0000000000\xBAN 86.8000000000\xBA"
         "E 27-MAR-62 00:00:00 0.000000 "}}},

      {"A date outside 1970 to 2069 keeps its century in CompeGPS",
       {{"Old.wpt", kOziWptHead +
                        "1,Vertice,40.5,-3.5,18264.5, 0, 1, 3, 0, 65535,, 0, 0, 0, -777\r\n"
                        "2,Futuro,40.5,-3.5,63987.25, 0, 1, 3, 0, 65535,, 0, 0, 0, -777\r\n"}},
       {{"Compe/Old.wpt", 2,
         "W  Vertice A 40.5000000000\xBAN 3.5000000000\xBAW 01-JAN-1950 12:00:00 0.000000 "},
        {"Compe/Old.wpt", 4,
         "W  Futuro A 40.5000000000\xBAN 3.5000000000\xBAW 09-MAR-2075 06:00:00 0.000000 "}}},

      {"CompeGPS date, altitude and comment reach OziExplorer; a comma cannot",
       {{"Sierra.wpt",
         "G  WGS 84\r\nU  1\r\n"
         "W  Pe\xF1"
         "alara A 40.850000\xBAN 3.955000\xBAW 01-JUN-23 07:00:00 2428.0 "
         "Cumbre, la m\xE1s alta\r\n" +
             kNavaid + "\r\n"}},
       {{"Ozi/Sierra.wpt", 4,
         "1,Pe\xF1"
         "alara,40.850000,-3.955000,45078.2916667, 0, 0, 3,         0,     65535,Cumbre  la "
         "m\xE1s alta, 0, 0,    0,   7965.879265" +
             kOziTail}},
       {},
       0,
       "1 coma o salto de l\xC3\xADnea se ha escrito como espacio"},

      {"CompeGPS UTM points carry date, altitude and comment as points in degrees do",
       {{"Centro.wpt",
         "G  WGS 84\r\nU  0\r\n"
         "W  Kil\xF3metro_cero 30T 440000 4474000 01-JUN-23 07:00:00 2428.0 Puerta del Sol\r\n" +
             kNavaid + "\r\n"},
        {"Paso.rte",
         "G  WGS 84\r\n U   0\r\n R   16711680 , Ida , 2 , -1\r\n"
         " W  Collado 30T 440000 4474000 01-JUN-23 07:00:00 1500 Paso alto\r\n"}},
       {{"Ozi/Centro.wpt", 4,
         "1,Kil\xF3metro cero,40.4144604927,-3.7071991234,45078.2916667, 0, 0, 3,         0,     "
         "65535,Puerta del Sol, 0, 0,    0,   7965.879265" +
             kOziTail},
        {"Gpx/Centro.gpx", 2,
         "  <wpt lat=\"40.4144604927\" lon=\"-3.7071991234\"><ele>2428.0</ele>"
         "<time>2023-06-01T07:00:00Z</time><name>Kil\xC3\xB3metro cero</name>"
         "<desc>Puerta del Sol</desc></wpt>"},
        {"Ozi/Paso_R0.rte", 6,
         "W,  1,  1,  1,Collado         ,  40.414460,  -3.707199,45078.2916667, 0, 0, 3,         "
         "0,     65535,Paso alto, 0, 0"},
        {"Ozi/Paso.wpt", 4,
         "1,Collado,40.4144604927,-3.7071991234,45078.2916667, 0, 0, 3,         0,     65535,Paso "
         "alto, 0, 0,    0,   4921.259843" +
             kOziTail}},
       {"--gpx"}},

      {"Comments are never cut",
       {{"Largo.wpt", kOziWptHead + "1,Senda,40.5,-3.5,, 0, 1, 3, 0, 65535," + kLongComment +
                          ", 0, 0, 0, -777\r\n"}},
       {{"Compe/Largo.wpt", 2,
         "W  Senda_ A 40.5000000000\xBAN 3.5000000000\xBAW 27-MAR-62 00:00:00 0.000000 " +
             kLongComment}}},

      {"GPX and CompeGPS texts are never cut either",
       {{"Largo.gpx", Gpx("<wpt lat=\"1\" lon=\"2\"><name>" + kLongComment + "</name><cmt>" +
                          kLongComment + "</cmt></wpt>\n")},
        {"Compe.wpt",
         "G  WGS 84\r\nU  1\r\nW  Senda A 40.5\xBAN 3.5\xBAW 27-MAR-62 00:00:00 "
         "0.000000 " +
             kLongComment + "\r\n"}},
       {{"Ozi/Largo.wpt", 4,
         "1," + kLongComment + ",1,2,, 0, 0, 3,         0,     65535," + kLongComment +
             ", 0, 0,    0,   -777" + kOziTail},
        {"Ozi/Compe.wpt", 4,
         "1,Senda,40.5,-3.5," + kFixedOziDate + kLongComment + ", 0, 0,    0,   -777" + kOziTail}}},

      {"CompeGPS lines other programs write",
       {{"Variantes.wpt",
         "G WGS 84\r\nU 1\r\n"
         "W START A 46.229267\xBAN 7.529087\xBA"
         "E 27-MAR-62 00:00:00 0.000000\r\n"
         "W  NOMARK A 46.300000N 7.600000E 27-MAR-62 00:00:00 0.000000\r\n"
         "W  QMARK A 46.3?S 7.6?W 27-MAR-62 00:00:00 0.000000\r\n"
         "W  A_Coru\xF1"
         "a A 43.37\xBAN 8.4\xBAW 27-MAR-62 00:00:00 0.000000\r\n"
         "W  A Coru\xF1"
         "a A 43.37\xBAN 8.4\xBAW 27-MAR-62 00:00:00 0.000000\r\n"
         "W  Corto A 1.5\xBAS 2.5\xBAW\r\n"}},
       {{"Ozi/Variantes.wpt", 1, "WGS 84"},
        {"Ozi/Variantes.wpt", 4,
         "1,START,46.229267,7.529087," + kFixedOziDate + ", 0, 0,    0,   -777" + kOziTail},
        {"Ozi/Variantes.wpt", 5,
         "2,NOMARK,46.300000,7.600000," + kFixedOziDate + ", 0, 0,    0,   -777" + kOziTail},
        {"Ozi/Variantes.wpt", 6,
         "3,QMARK,-46.3,-7.6," + kFixedOziDate + ", 0, 0,    0,   -777" + kOziTail},
        {"Ozi/Variantes.wpt", 7,
         "4,A Coru\xF1"
         "a,43.37,-8.4," +
             kFixedOziDate + ", 0, 0,    0,   -777" + kOziTail},
        {"Ozi/Variantes.wpt", 8,
         "5,A Coru\xF1"
         "a,43.37,-8.4," +
             kFixedOziDate + ", 0, 0,    0,   -777" + kOziTail},
        {"Ozi/Variantes.wpt", 9,
         "6,Corto,-1.5,-2.5," + kFixedOziDate + ", 0, 0,    0,   -777" + kOziTail}}},

      {"A CompeGPS waypoint file without datum lines, with blank lines",
       {{"Suelto.wpt",
         "\r\nW  START A 46.229267\xBAN 7.529087\xBA"
         "E 01-JUN-23 07:00:00 1500 Salida\r\n"
         "\r\n\r\nW  END A 46.3\xBAN 7.6\xBA"
         "E 27-MAR-62 00:00:00 0.000000\r\n\r\n"}},
       {{"Ozi/Suelto.wpt", 1, "WGS 84"},
        {"Ozi/Suelto.wpt", 4,
         "1,START,46.229267,7.529087,45078.2916667, 0, 0, 3,         0,     65535,Salida, 0, 0,    "
         "0,   "
         "4921.259843" +
             kOziTail},
        {"Ozi/Suelto.wpt", 5,
         "2,END,46.3,7.6," + kFixedOziDate + ", 0, 0,    0,   -777" + kOziTail}},
       {},
       0,
       "no tiene las l\xC3\xADneas G y U del datum"},

      {"OziExplorer route: names whole and with _ for blanks in CompeGPS, dates carried",
       {{"Gredos.rte",
         kOziRteHead +
             "R,  1,R1              ,,16711680\r\n"
             "W,  1,  1,  1,Refugio del Puerto alto,  40.78123456,  -4.0123456,45078.2916667,"
             " 0, 0, 3,         0,     65535,Mirador, 0, 0\r\n"
             "W,  1,  2,  2,Pico,  40.4,  -3.7,38986.6973959, 0, 0, 3,         0,     65535,, 0, "
             "0\r\n"}},
       {{"Compe/Gredos_R1.rte", 3,
         " W  Refugio_del_Puerto_alto A 40.78123456\xBAN 4.0123456\xBAW 01-JUN-23 07:00:00 "
         "0.000000 Mirador"},
        {"Compe/Gredos_R1.rte", 5, " W  Pico   A 40.4\xBAN 3.7\xBAW 27-MAR-62 00:00:00 0.000000"},
        {"Ozi/Gredos.wpt", 4,
         "1,Refugio del Puerto alto,  40.78123456,  -4.0123456,45078.2916667, 0, 0, 3,         0,  "
         "   "
         "65535,Mirador, 0, 0,    0,   -777" +
             kOziTail}}},

      {"CompeGPS route: its name, whole point names and rounded coordinates in OziExplorer",
       {{"Travesia.rte",
         "G  WGS 84\r\n U   1\r\n R   16711680 , Traves\xED"
         "a de Gredos , 2 , -1\r\n"
         " W  Portill\xF3n_Superior A 40.1234567\xBAN 149.9002987\xBAW 01-JUN-23 07:00:00 1820.5 "
         "Collado\r\n"
         " w  Navaid-Green , 0 , 0.0 , 65535 , 0 , 0 , 7 ,  , -1.0\r\n"
         " W  Fin    A 9.9999995\xBAS 0.5\xBA"
         "E 27-MAR-62 00:00:00 0.000000\r\n"}},
       {{"Ozi/Travesia_R0.rte", 5,
         "R,  1,Traves\xED"
         "a de Gredos,,16711680"},
        {"Ozi/Travesia_R0.rte", 6,
         "W,  1,  1,  1,Portill\xF3n Superior,  40.123457,  -149.900299,45078.2916667, 0, 0, 3,    "
         "   "
         "  0,     65535,Collado, 0, 0"},
        {"Ozi/Travesia_R0.rte", 7,
         "W,  1,  2,  2,Fin             ,  -10.000000,  0.5,38986.6973959, 0, 0, 3,         0,     "
         "65535,, 0, 0"},
        {"Ozi/Travesia.wpt", 4,
         "1,Portill\xF3n Superior,40.1234567,-149.9002987,45078.2916667, 0, 0, 3,         0,     "
         "65535,Collado, 0, 0,    0,   5972.769029" +
             kOziTail}}},

      {"Points without a name are named as GPSBabel names them",
       {{"Sin.gpx", Gpx("<wpt lat=\"1\" lon=\"2\"><name>WPT002</name></wpt>\n"
                        "<wpt lat=\"1\" lon=\"2\"/>\n<wpt lat=\"1\" lon=\"2\"/>\n"
                        "<rte><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/></rte>\n")}},
       {{"Ozi/Sin.wpt", 5,
         "2,WPT003,1,2,, 0, 0, 3,         0,     65535,, 0, 0,    0,   -777" + kOziTail},
        {"Ozi/Sin.wpt", 6,
         "3,WPT004,1,2,, 0, 0, 3,         0,     65535,, 0, 0,    0,   -777" + kOziTail},
        {"Compe/Sin_R1.rte", 3,
         " W  RPT001 A 1\xBAN 2\xBA"
         "E 27-MAR-62 00:00:00 -9999.0"},
        {"Compe/Sin_R1.rte", 5,
         " W  RPT002 A 3\xBAN 4\xBA"
         "E 27-MAR-62 00:00:00 -9999.0"}}},

      {"What a route file has no field for is counted",
       {{"Alto.gpx", Gpx("<rte><name>Alta</name><rtept lat=\"1\" lon=\"2\"><ele>3000</ele>"
                         "<name>Cima</name></rtept></rte>\n")}},
       {{"Compe/Alto_R1.rte", 3,
         " W  Cima   A 1\xBAN 2\xBA"
         "E 27-MAR-62 00:00:00 3000.0"}},
       {},
       0,
       "1 altitud de punto de ruta no cabe en los ficheros de OziExplorer"},

      {"A route comment has no place in CompeGPS; a route without one loses nothing",
       {{"Nota.rte", kOziRteHead +
                         "R,  1,Ida,Por el bosque,255\r\n"
                         "W,  1,  1,  1,Pico,  40.4,  -3.7,, 0, 0, 3, 0, 65535,, 0, 0\r\n"
                         "R,  2,R2              ,,16711680\r\n"
                         "W,  2,  1,  1,Fuente,  40.5,  -3.5,, 0, 0, 3, 0, 65535,, 0, 0\r\n"}},
       {{"Compe/Nota_R1.rte", 2, " R   16711680 , Ida , 2 , -1"},
        {"Compe/Nota_R2.rte", 2, " R   16711680 , R2 , 2 , -1"}},
       {},
       0,
       "\xC2\xBB: 1 comentario de ruta no cabe en los ficheros de ruta de CompeGPS"},

      {"Inputs sharing a base name get GPX files of their own",
       {{"Sierra.rte", kOziRteHead +
                           "R,  1,R1              ,,16711680\r\n"
                           "W,  1,  1,  1,Pico,  40.4,  -3.7,, 0, 0, 3, 0, 65535,, 0, 0\r\n"},
        {"Sierra.wpt", kOziWptHead + "1,Fuente,40.5,-3.5,, 0, 1, 3, 0, 65535,, 0, 0, 0, -777\r\n"}},
       {{"Gpx/Sierra.gpx", 3, "    <rtept lat=\"40.4\" lon=\"-3.7\"><name>Pico</name></rtept>"},
        {"Gpx/Sierra_wpt.gpx", 2, "  <wpt lat=\"40.5\" lon=\"-3.5\"><name>Fuente</name></wpt>"}},
       {"--gpx"}},
  };
  return cases;
}

// The parameter is an index into Cases, so the tests are numbered; the trace in the body adds the
// title to a failure.
class Carried : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Carried, ReachesTheOutputs) {
  // Cases returns a static list, so this reference stays valid for the whole test.
  const Case& c = Cases()[GetParam()];
  SCOPED_TRACE(c.title);
  TempFolder folder;
  std::vector<std::string> args = c.options;
  // Options go first, then the paths that Write returns. The inputs of a case share one run, which
  // the case with Sierra.rte and Sierra.wpt needs: the second must become Sierra_wpt.gpx and not
  // replace Sierra.gpx.
  for (const Input& input : c.inputs) args.push_back(folder.Write(input.name, input.bytes));
  std::ostringstream out, err;
  EXPECT_EQ(RunConvert(args, out, err), c.status) << err.str();
  // With no warning expected the error text must be exactly empty, so such a case also shows that
  // no loss was reported.
  if (c.warning.empty()) {
    EXPECT_EQ(err.str(), "");
  } else {
    EXPECT_NE(err.str().find(c.warning), std::string::npos) << err.str();
  }
  for (const ExpectedLine& expected : c.lines) {
    // The two ASSERT checks end the test before a missing file is read or a line past the end is
    // indexed.
    ASSERT_TRUE(folder.Exists(expected.output)) << expected.output;
    const std::vector<std::string> lines = LinesOf(folder.Read(expected.output));
    ASSERT_LT(expected.line, lines.size()) << expected.output;
    EXPECT_EQ(lines[expected.line], expected.text) << expected.output << " line " << expected.line;
  }
}

// Range leaves out its end, so the indices run from 0 to size() - 1 and a case added to the list
// is run without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, Carried, ::testing::Range<std::size_t>(0, Cases().size()));

}  // namespace
}  // namespace vialtrex
