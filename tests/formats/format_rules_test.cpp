// The formats' rules on small tables and files: the worked examples, the
// route-record limits, the readers' quirks and round trips.
#include <gtest/gtest.h>

#include "conversion/opening.h"
#include "core/text.h"
#include "formats/compe_route.h"
#include "formats/compe_waypoints.h"
#include "formats/ozi_route.h"
#include "formats/ozi_waypoints.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::CrLf;
using testing::TempFolder;

// A workspace as a reader would leave it, in a fresh folder, with `source`
// as the converted file's name.
struct Fixture {
  // Has to stay declared before source: members are initialised in the order of their declaration,
  // and source is built from folder.path().
  TempFolder folder;
  Workspace ws;
  PathParts source;
  explicit Fixture(const std::string& name = "Ruta1.rte") : source{folder.path(), name} {
    InitTables(ws);
    ws.DatumText = "WGS 84";
  }
  // Takes the next free row and fills only the number. Name and comment, columns 2 and 3, stay as
  // InitTables left them unless a test sets them, as SetCell(2, 1, ...) does for the first route's
  // name.
  void AddRoute(const std::string& number) {
    const int row = routes++;
    ws.Routes.GrowFor(row);
    ws.Routes.SetCell(1, row, number);
  }
  // Column 2, where the waypoint readers put the point's number, is skipped on purpose: the
  // writers number the points themselves. Nothing checks that the route exists, and waypoint tests
  // pass "W" as the route, the text the waypoint readers store there.
  void AddPoint(const std::string& route, const std::string& name, const std::string& lat,
                const std::string& lon, const std::string& comment = "") {
    const int row = points++;
    ws.Points.GrowFor(row);
    ws.Points.SetCell(1, row, route);
    ws.Points.SetCell(3, row, name);
    ws.Points.SetCell(4, row, lat);
    ws.Points.SetCell(5, row, lon);
    ws.Points.SetCell(6, row, comment);
  }
  // Loads `content` as the converted file, without running the open steps.
  void Load(const std::string& content) { LoadContent(ws, content); }
  // Data rows start at 1 because the tables count row 0 as well: after reading a single route,
  // RowCount() is 2.
  int routes = 1;
  int points = 1;
};

// Splits a written file into lines without their ends. The text has to finish with CR LF, as each
// line is taken up to the next one; an empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& crlf) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < crlf.size()) {
    const std::size_t end = crlf.find("\r\n", start);
    lines.push_back(crlf.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Builds the filler record the route writer puts out for record n, to compare with whole lines.
// The number is padded to three places, but the blanks after the name are a fixed run, so the line
// for 100 is longer than the line for 99.
std::string RouteRecord(int n) {
  char line[64];
  std::snprintf(line, sizeof line, "R,%3d,R%d              ,,16711680", n, n);
  return line;
}

// The 107 lines are four of heading, the route's own record with colour field 255, record 1, its
// two points, and records 2 to 100, which carry no points. The route number 0 appears both in the
// file name and in the first record.
TEST(OziRouteWriter, WorkedExample) {
  Fixture f;
  f.AddRoute("0");
  f.AddPoint("0", "Cumbre", "40.4165", "-3.70379", "Mirador");
  f.AddPoint("0", "Refugio del Puerto alto", "40.78123456", "-4.0123456");
  WriteOziRoutes(f.ws, f.source);
  const auto lines = LinesOf(f.folder.Read("Ozi/Ruta1_R0.rte"));
  ASSERT_EQ(lines.size(), 107u);
  const std::vector<std::string> head{
      "OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1", "Reserved 2",
      "R,  0,R0              ,,255", "R,  1,R1              ,,16711680",
      "W,  1,  1,  1,Cumbre          ,  40.4165,  -3.70379,38986.6973959, 0, 0, 3,         0,     "
      "65535,Mirador, 0, 0",
      // Names whole; coordinates rounded to six decimals, not cut.
      "W,  1,  2,  2,Refugio del Puerto alto,  40.781235,  -4.012346,38986.6973959, 0, 0, 3,    "
      "     0,     65535,, 0, 0",
      "R,  2,R2              ,,16711680"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), head);
  EXPECT_EQ(lines[105], "R, 99,R99              ,,16711680");
  EXPECT_EQ(lines[106], "R,100,R100              ,,16711680");
}

TEST(OziWaypointWriter, WorkedExample) {
  Fixture f("Ruta1.wpt");
  f.AddPoint("W", "Cumbre", "40.4165", "-3.70379", "Mirador");
  f.AddPoint("W", "Refugio del Puerto alto", "40.78123456", "-4.0123456");
  WriteOziWaypoints(f.ws, f.source);
  EXPECT_EQ(f.folder.Read("Ozi/Ruta1.wpt"),
            CrLf({"OziExplorer Waypoint File Version 1.1", "WGS 84", "Reserved 2", "garmin",
                  "1,Cumbre,40.4165,-3.70379,38986.6974105, 0, 0, 3,         0,     65535,Mirador, "
                  "0, 0,    0,   -777, 6, 0,17,0,10.0,2,,,",
                  "2,Refugio del Puerto alto,40.78123456,-4.0123456,38986.6974105, 0, 0, 3,        "
                  " 0,     65535,, 0, 0,    0,   -777, 6, 0,17,0,10.0,2,,,"}));
}

// Where the route records fall for a route of n points: a record holds at
// most 50 points, and records run up to 100 unless the points go past it.
struct RecordCase {
  // The line count is 5 + points + the number of records, where 5 stands for the four heading
  // lines and the route's own record. With 51 points there are still 100 records, hence 156 lines;
  // 5001 points need 101 records, hence 5107.
  int points;
  std::size_t lines;
  std::vector<std::pair<std::size_t, std::string>> at;  // line index, text
};

// googletest finds this by its name and uses it to show the parameter; without it a failing case
// would be printed as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.points << " points"; }

class OziRouteRecords : public ::testing::TestWithParam<RecordCase> {};

// Only the beginning of each listed line is compared, so a case can give "W,  2,  1,  1,P" without
// the fields behind it. The index is checked first with ASSERT_LT, because a file that came out
// too short would otherwise be read past its end.
TEST_P(OziRouteRecords, FollowTheFiftyPointRule) {
  Fixture f;
  f.AddRoute("5");
  for (int i = 0; i < GetParam().points; ++i) f.AddPoint("5", "P", "1.0", "2.0");
  WriteOziRoutes(f.ws, f.source);
  const auto lines = LinesOf(f.folder.Read("Ozi/Ruta1_R5.rte"));
  EXPECT_EQ(lines.size(), GetParam().lines);
  for (const auto& [index, text] : GetParam().at) {
    ASSERT_LT(index, lines.size());
    EXPECT_EQ(lines[index].substr(0, text.size()), text) << index;
  }
}

// Index 4 is the route's own record and index 5 is record 1, so its points take indexes 6 to 55.
// With exactly 50 points, record 2 at 56 is followed at once by record 3; the 51st point goes
// between them, numbered 1 again within record 2.
INSTANTIATE_TEST_SUITE_P(
    Counts, OziRouteRecords,
    ::testing::Values(
        RecordCase{0, 105, {{5, RouteRecord(1)}, {6, RouteRecord(2)}, {104, RouteRecord(100)}}},
        RecordCase{50, 155, {{55, "W,  1, 50, 50,P"}, {56, RouteRecord(2)}, {57, RouteRecord(3)}}},
        RecordCase{51, 156, {{56, RouteRecord(2)}, {57, "W,  2,  1,  1,P"}, {58, RouteRecord(3)}}},
        // 4950 points fill records 1 to 99; record 100 opens after the last
        // point and nothing follows it.
        RecordCase{4950, 6 + 4950 + 99, {{5054, "R,100,R100 "}}},
        RecordCase{5001, 6 + 5001 + 100, {{5105, "R,101,R101 "}, {5106, "W,101,  1,  1,P"}}}));

// Route and point numbers are trimmed and then compared as text, not as numbers: " 1 " matches "1"
// and "  1", but "01" belongs to another route. The skipped point leaves no gap, so Dos is the
// second point of the record. The trimmed number also goes into the file name.
TEST(RouteWriters, SelectPointsByTheTrimmedRouteNumberOnly) {
  Fixture f;
  f.AddRoute(" 1 ");
  f.AddPoint("1", "Uno", "1.0", "1.0");
  f.AddPoint("01", "Otro", "2.0", "2.0");
  f.AddPoint("  1", "Dos", "3.0", "3.0");
  WriteOziRoutes(f.ws, f.source);
  WriteCompeRoutes(f.ws, f.source);
  const auto ozi = LinesOf(f.folder.Read("Ozi/Ruta1_R1.rte"));
  EXPECT_EQ(ozi[6].substr(0, 30), "W,  1,  1,  1,Uno             ");
  EXPECT_EQ(ozi[7].substr(0, 30), "W,  1,  2,  2,Dos             ");
  EXPECT_EQ(ozi[8], RouteRecord(2));
  const auto compe = LinesOf(f.folder.Read("Compe/Ruta1_R1.rte"));
  // Three heading lines, then two lines for each point, which is why Dos is found at index 5.
  ASSERT_EQ(compe.size(), 7u);
  // The literal is broken after \xBA because E is a hexadecimal digit and would be taken into the
  // escape. N, S and W are not, so they can follow it directly.
  EXPECT_EQ(compe[3],
            " W  Uno    A 1.0\xBAN 1.0\xBA"
            "E 27-MAR-62 00:00:00 0.000000");
  EXPECT_EQ(compe[5].substr(0, 10), " W  Dos   ");
}

// Both routes lead to the same file name, Ruta1_R1.rte. The result must hold the second route
// alone, with nothing of the first before it. With no points, the file is just its three heading
// lines.
TEST(RouteWriters, TheLaterOfTwoEqualRouteNumbersWins) {
  Fixture f;
  f.AddRoute("1");
  f.ws.Routes.SetCell(2, 1, "Primera");
  f.AddRoute("1");
  f.ws.Routes.SetCell(2, 2, "Segunda");
  WriteCompeRoutes(f.ws, f.source);
  EXPECT_EQ(f.folder.Read("Compe/Ruta1_R1.rte"),
            CrLf({"G  WGS 84", " U   1", " R   16711680 , Segunda , 2 , -1"}));
}

struct CoordinateCase {
  std::string cell;
  std::string compeWaypoint;  // as the waypoint file writes it
};

void PrintTo(const CoordinateCase& c, std::ostream* out) {
  *out << "cell " << ::testing::PrintToString(c.cell);
}

class CompeCoordinates : public ::testing::TestWithParam<CoordinateCase> {};

// The longitude is fixed at 1.0, which the file shows as 1.0000000000, and that text marks where
// the latitude ends. A new cell must not produce the same text itself, as 1 or 21 would, or the
// cut falls too early.
TEST_P(CompeCoordinates, AreZeroFilledAfterThePoint) {
  Fixture f("p.wpt");
  f.AddPoint("W", "Nombre", GetParam().cell, "1.0");
  WriteCompeWaypoints(f.ws, f.source);
  const auto lines = LinesOf(f.folder.Read("Compe/p.wpt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].substr(0, lines[2].find("1.0000000000")),
            "W  Nombre A " + GetParam().compeWaypoint);
}

// Decimals are filled up to ten but never cut: 40.5 gets nine zeros, 40.12345678901 keeps all
// eleven digits, and a whole number gets a point first. The minus sign turns into the letter S. An
// empty or blank cell gets no digits, only the degree mark and N.
INSTANTIATE_TEST_SUITE_P(Cells, CompeCoordinates,
                         ::testing::Values(CoordinateCase{"40.5", "40.5000000000\xBAN "},
                                           CoordinateCase{"-40.5", "40.5000000000\xBAS "},
                                           CoordinateCase{"40.12345678901", "40.12345678901\xBAN "},
                                           CoordinateCase{"40", "40.0000000000\xBAN "},
                                           CoordinateCase{"-7", "7.0000000000\xBAS "},
                                           CoordinateCase{"", "\xBAN "},
                                           // Blanks around a cell go before the sign is looked at.
                                           CoordinateCase{"  -3.5 ", "3.5000000000\xBAS "},
                                           CoordinateCase{"\t40.25  ", "40.2500000000\xBAN "},
                                           CoordinateCase{"   ", "\xBAN "}));

// The name is trimmed, its inner blanks become underscores one for one, and it is then filled with
// underscores to six characters. So Pico gets two, an empty name becomes six, and Alto_del__Sol,
// already 13 long, gets none. The comment is trimmed and ends the line.
TEST(CompeWaypointWriter, NamesGetUnderscores) {
  Fixture f("p.wpt");
  f.AddPoint("W", "Pico", "1.0", "1.0");
  f.AddPoint("W", "", "1.0", "1.0");
  f.AddPoint("W", " Alto del  Sol ", "1.0", "1.0", "  nota  ");
  WriteCompeWaypoints(f.ws, f.source);
  const auto lines = LinesOf(f.folder.Read("Compe/p.wpt"));
  EXPECT_EQ(lines[2].substr(0, 12), "W  Pico__ A ");
  EXPECT_EQ(lines[4].substr(0, 12), "W  ______ A ");
  EXPECT_EQ(lines[6].substr(0, 18), "W  Alto_del__Sol A");
  EXPECT_EQ(lines[6].substr(lines[6].size() - 32), "27-MAR-62 00:00:00 0.000000 nota");
}

// An R record is held back until a W record comes. Route 1 is replaced by route 2 before any
// point, and route 3 has none after it, so only route 2 is listed. A point before any route is
// still stored under its own number. A leading blank or a small r keeps a line from being a
// record.
TEST(OziRouteReader, ListsARouteOnlyWhenAPointFollowsIt) {
  Fixture f;
  f.Load(CrLf({"OziExplorer Route File Version 1.0", " WGS 84 ", "Reserved 1", "Reserved 2",
               "W,  9,  1,  1,Suelto", "R,  1,Olvidada,,255", "R,  2,Buena,Nota,16711680",
               "W,  2,  1,  1,Punto,  1.5,  2.5", " W,  2,  2,  2,Blanco", "r,  3,x",
               "R,  3,Final,,16711680"}));
  ReadOziRoute(f.ws);
  EXPECT_EQ(f.ws.VersionText, "OziExplorer Route File Version 1.0");
  EXPECT_EQ(f.ws.DatumText, "WGS 84");
  EXPECT_EQ(f.ws.Routes.RowCount(), 2);
  EXPECT_EQ(f.ws.Routes.Cell(1, 1), "  2");
  EXPECT_EQ(f.ws.Routes.Cell(2, 1), "Buena");
  EXPECT_EQ(f.ws.Routes.Cell(3, 1), "Nota");
  ASSERT_EQ(f.ws.Points.RowCount(), 3);
  EXPECT_EQ(f.ws.Points.Cell(1, 1), "  9");
  // Lines are padded to 200 characters before they are split, so the last field on a line takes
  // the padding with it. Here 20 characters are used up to the end of Suelto, and the rest are
  // blanks.
  EXPECT_EQ(f.ws.Points.Cell(3, 1), "Suelto" + std::string(200 - 20, ' '));
  EXPECT_EQ(f.ws.Points.Cell(4, 2), "  1.5");
  EXPECT_EQ(f.ws.Points.Cell(5, 2),
            FixWidth("  2.5", 200 - 26));  // the last field keeps the padding
}

// A comment running past character 200 is read whole, not cut there.
TEST(OziRouteReader, ReadsWholeLines) {
  Fixture f;
  const std::string fields = "W,  1,  1,  1,N,  1.0,  2.0,a,b,c,d,e,f,";
  // Sized so that the x's end at character 197 and the four Y's take 198 to 201. A cut at 200
  // would lose exactly one Y.
  const std::string longComment = std::string(200 - fields.size() - 3, 'x') + "YYYY";
  f.Load(CrLf(
      {"OziExplorer Route", "d", "r1", "r2", "R,  1,a,,255", fields + longComment + ", 0, 0"}));
  ReadOziRoute(f.ws);
  EXPECT_EQ(f.ws.Points.Cell(6, 1), longComment);
}

// Four heading lines are passed over, and from there even an empty line makes a row: its first
// field is the whole padding of 200 blanks. Fields are stored untrimmed. A line too short to have
// an eleventh field, such as Sitio's, leaves the comment empty.
TEST(OziWaypointReader, EveryLineFromTheFifthIsARecord) {
  Fixture f("p.wpt");
  f.Load(CrLf({"OziExplorer Waypoint File Version 1.1", "WGS 84", "x", "y", "",
               " 4 , Sitio ,1.5,2.5", "7,Lejos,1,2,a,b,c,d,e,f, comentario ,g"}));
  ReadOziWaypoints(f.ws);
  ASSERT_EQ(f.ws.Points.RowCount(), 4);
  EXPECT_EQ(f.ws.Points.Cell(1, 1), "W");
  EXPECT_EQ(f.ws.Points.Cell(2, 1), std::string(200, ' '));
  EXPECT_EQ(f.ws.Points.Cell(2, 2), " 4 ");
  EXPECT_EQ(f.ws.Points.Cell(3, 2), " Sitio ");
  EXPECT_EQ(f.ws.Points.Cell(5, 2), FixWidth("2.5", 200 - 16));
  EXPECT_EQ(f.ws.Points.Cell(6, 2), "");
  EXPECT_EQ(f.ws.Points.Cell(6, 3), " comentario ");
  EXPECT_TRUE(f.ws.Routes.IsEmpty());
}

// Lines are counted from 0 here, so line two is the third one, the place of the R record. The W
// line standing there is neither a point nor a name, and the R record further down does not make
// up for it: the route is listed as 0 with an empty name.
TEST(CompeRouteReader, OnlyLineTwoNamesTheRoute) {
  Fixture f;
  f.Load(CrLf({"G  WGS 84", "U  1",
               "W  NoPunto A 1.0\xBAN 2.0\xBA"
               "E",
               "R  1,Otra,2,-1",
               "W  Punto A 1.0\xBAN 2.0\xBA"
               "E"}));
  ReadCompeRoute(f.ws);
  // The datum is the rest of the 200-character line after "G  ", that is 197 characters, and is
  // not trimmed.
  EXPECT_EQ(f.ws.DatumText, "WGS 84" + std::string(191, ' '));
  EXPECT_EQ(f.ws.Routes.Cell(1, 1), "0");
  EXPECT_EQ(f.ws.Routes.Cell(2, 1), "");
  EXPECT_EQ(f.ws.Points.RowCount(), 2);
  EXPECT_EQ(f.ws.Points.Cell(3, 1), "Punto");

  // A file that ends before line two lists no route at all, not even the unnamed route 0.
  Fixture two;
  two.Load(CrLf({"G  WGS 84", "U  1"}));
  ReadCompeRoute(two.ws);
  EXPECT_TRUE(two.ws.Routes.IsEmpty());
  EXPECT_EQ(two.ws.Routes.Cell(1, 1), "");
}

// The first two lines are heading whatever they hold, so Linea never becomes a point and three
// rows are left. In the last line x stands where N or S belongs; as it is not S, the latitude
// stays positive.
TEST(CompeWaypointReader, TakesPointLinesApart) {
  Fixture f("p.wpt");
  f.Load(CrLf({"G WGS 84",
               "W  Linea A 9.0\xBAN 9.0\xBA"
               "E",
               "W  a A b A 1.5\xBAN 2.5\xBAW 27-MAR-62", "W  SinMarca",
               "W  Raro A 3.0\xBAx4.0\xBAW"}));
  ReadCompeWaypoints(f.ws);
  // One blank after the "G" is read as well as two.
  EXPECT_EQ(f.ws.DatumText, "WGS 84" + std::string(191, ' '));
  ASSERT_EQ(f.ws.Points.RowCount(), 4);
  EXPECT_EQ(f.ws.Points.Cell(2, 1), "1");
  EXPECT_EQ(f.ws.Points.Cell(3, 1), "a A b");  // the " A " that coordinates follow ends the name
  EXPECT_EQ(f.ws.Points.Cell(4, 1), "1.5");
  EXPECT_EQ(f.ws.Points.Cell(5, 1), "-2.5");
  // The 2 in WPT002 is the point's place in the file, the same number that column 2 gets.
  EXPECT_EQ(f.ws.Points.Cell(3, 2), "WPT002");  // no " A ": no name of its own, no coordinates
  EXPECT_EQ(f.ws.Points.Cell(4, 2), "");
  EXPECT_EQ(f.ws.Points.Cell(4, 3), "3.0");
  EXPECT_EQ(f.ws.Points.Cell(5, 3), "-.0");  // the byte after the letter is always dropped
}

// In a UTM file ("U  0") the zone, easting and northing after the name
// become degrees (expected values from GeoConvert); a line without them is
// read by its degree marks, and counted when that gives no numbers.
TEST(CompeWaypointReader, ReadsUtmPositionsAsDegrees) {
  Fixture f("u.wpt");
  f.Load(CrLf({"G  WGS 84", "U  0",
               "W  Pico de_la Sierra 30t 440000 4474000 27-MAR-62 00:00:00 0.000000 Nota",
               "W  30T 19H 405124 6386692",  // a name that looks like a zone
               "W  Grados A 1.5\xBAN 2.5\xBAW", "W  Corto 19H 405124"}));
  ReadCompeWaypoints(f.ws);
  ASSERT_EQ(f.ws.Points.RowCount(), 5);
  EXPECT_EQ(f.ws.Points.Cell(3, 1), "Pico de la Sierra");
  EXPECT_EQ(f.ws.Points.Cell(4, 1), "40.4144604927");
  EXPECT_EQ(f.ws.Points.Cell(5, 1), "-3.7071991234");
  // A zone only counts when two numbers follow it. After 30T comes 19H, so 30T is the name and 19H
  // the zone, whose band letter puts the point in the southern hemisphere. The small t of 30t
  // above is accepted as well, and the underscore in de_la is read as a blank.
  EXPECT_EQ(f.ws.Points.Cell(3, 2), "30T");
  EXPECT_EQ(f.ws.Points.Cell(4, 2), "-32.6533290289");
  EXPECT_EQ(f.ws.Points.Cell(5, 2), "-70.0116707887");
  EXPECT_EQ(f.ws.Points.Cell(4, 3), "1.5");
  EXPECT_EQ(f.ws.Points.Cell(5, 3), "-2.5");
  // Corto has an easting but no northing, and no degree marks to fall back on. Its row stays, with
  // empty coordinates, and it is the one point counted as unreadable.
  EXPECT_EQ(f.ws.Points.Cell(4, 4), "");
  EXPECT_EQ(f.ws.UnreadablePoints, 1u);

  // Read without the opening's refusal, a datum of unknown ellipsoid
  // gives no guessed degrees.
  Fixture unknown("l.wpt");
  // The position itself is well formed, so the datum alone is what leaves the cell empty and
  // raises the count.
  unknown.Load(CrLf({"G  Datum Lisboa", "U  0", "W  Castelo 29S 488000 4284000"}));
  ReadCompeWaypoints(unknown.ws);
  EXPECT_EQ(unknown.ws.Points.Cell(4, 1), "");
  EXPECT_EQ(unknown.ws.UnreadablePoints, 1u);
}

// A file that both route tests accept is read twice without a clearing in
// between: rows the second reader does not write keep the first's texts.
TEST(Opening, AFileReadByBothRouteReadersKeepsTheFirstReadersTexts) {
  TempFolder folder;
  const std::string path = folder.Write(
      "Doble.rte",
      CrLf({"G OziExplorer Route", "U", "Reserved 2",
            "W  Uno A 1.0\xBAN 2.0\xBA"
            "E",
            "R,  7,Siete,Com,255", "W,  7,  1,  1,Ozi,  5.0,  6.0,a,b,c,d,e,f,g, 0, 0"}));
  Workspace ws;
  InitTables(ws);
  const OpenResult result = OpenRouteFile(ws, path);
  // The order matters: the Ozi reader runs first and the Compe reader second, so the cells checked
  // below show the second reader's texts over the first's. The Ozi reader starts at the R record
  // on the fifth line, the Compe reader finds its point on the fourth.
  ASSERT_EQ(result.recognised, (std::vector<Format>{Format::OziRoute, Format::CompeRoute}));
  EXPECT_EQ(ws.Routes.Cell(1, 1), "0");
  EXPECT_EQ(ws.Routes.Cell(3, 1), "Com");  // left by the first reader
  EXPECT_EQ(ws.Points.Cell(3, 1), "Uno");
  EXPECT_EQ(ws.Points.Cell(6, 1), "g");  // left by the first reader
  EXPECT_TRUE(folder.Exists("Ozi/Doble.rte"));
  EXPECT_TRUE(folder.Exists("Compe/Doble.rte"));
  // Route 7 comes from the first reading and is written for Compe; route 0 comes from the second
  // and is written for Ozi. The two suffixes show that each reading was converted before the next
  // one replaced its route number.
  EXPECT_TRUE(folder.Exists("Compe/Doble_R7.rte"));
  EXPECT_TRUE(folder.Exists("Ozi/Doble_R0.rte"));
}

// What each writer produces, read back by its own reader.
TEST(RoundTrip, OziWaypoints) {
  Fixture f("r.wpt");
  f.AddPoint("W", "  Peña  ", "-12.5", " 3.25", "nota, con coma");
  WriteOziWaypoints(f.ws, f.source);
  // A second fixture starts with untouched tables, so what is checked afterwards can only come
  // from the reader.
  Fixture back("r.wpt");
  back.Load(f.folder.Read("Ozi/r.wpt"));
  ReadOziWaypoints(back.ws);
  EXPECT_EQ(back.ws.Points.Cell(2, 1), "1");
  EXPECT_EQ(back.ws.Points.Cell(3, 1), "Peña");
  EXPECT_EQ(back.ws.Points.Cell(4, 1), "-12.5");
  EXPECT_EQ(back.ws.Points.Cell(5, 1), " 3.25");
  // A comma would split the field: it is written as a blank.
  EXPECT_EQ(back.ws.Points.Cell(6, 1), "nota  con coma");
}

// The sign travels as a letter, S or W, and comes back as a minus; the blank in the name travels
// as an underscore. The zeros added by the writer are not removed, so -12.5 returns as
// -12.5000000000.
TEST(RoundTrip, CompeWaypoints) {
  Fixture f("r.wpt");
  f.AddPoint("W", "Los Ríos", "-12.5", "-3.25");
  WriteCompeWaypoints(f.ws, f.source);
  Fixture back("r.wpt");
  back.Load(f.folder.Read("Compe/r.wpt"));
  ReadCompeWaypoints(back.ws);
  EXPECT_EQ(back.ws.DatumText, "WGS 84" + std::string(191, ' '));
  EXPECT_EQ(back.ws.Points.Cell(1, 1), "W");
  EXPECT_EQ(back.ws.Points.Cell(3, 1), "Los Ríos");
  EXPECT_EQ(back.ws.Points.Cell(4, 1), "-12.5000000000");
  EXPECT_EQ(back.ws.Points.Cell(5, 1), "-3.2500000000");
}

// The route does not come back as 3. Its own record is followed directly by record 1 with no point
// between, so the reader drops it and lists record 1, with that record's name. The coordinates
// return with their leading blanks and the latitude rounded to six decimals.
TEST(RoundTrip, OziRoute) {
  Fixture f;
  f.AddRoute("3");
  f.AddPoint("3", "Largo nombre de más de dieciséis", "-40.1234567", "170.5");
  WriteOziRoutes(f.ws, f.source);
  Fixture back;
  back.Load(f.folder.Read("Ozi/Ruta1_R3.rte"));
  ReadOziRoute(back.ws);
  EXPECT_EQ(back.ws.Routes.RowCount(), 2);
  EXPECT_EQ(back.ws.Routes.Cell(1, 1), "  1");
  EXPECT_EQ(back.ws.Routes.Cell(2, 1), "R1              ");
  EXPECT_EQ(back.ws.Points.Cell(3, 1), "Largo nombre de más de dieciséis");
  EXPECT_EQ(back.ws.Points.Cell(4, 1), "  -40.123457");
  EXPECT_EQ(back.ws.Points.Cell(5, 1), "  170.5");
}

// The route writer puts a blank before U, R and W, while the reader's own test has none, so the
// reader has to take both. Coordinates are trimmed but, unlike in the waypoint file, not filled
// with zeros: " -1.5 " returns as -1.5.
TEST(RoundTrip, CompeRoute) {
  Fixture f;
  f.AddRoute("1");
  f.ws.Routes.SetCell(2, 1, " Vuelta ");
  f.AddPoint("1", "Mi Casa", " -1.5 ", "2.5");
  WriteCompeRoutes(f.ws, f.source);
  Fixture back;
  back.Load(f.folder.Read("Compe/Ruta1_R1.rte"));
  ReadCompeRoute(back.ws);
  EXPECT_EQ(back.ws.Routes.Cell(2, 1), " Vuelta ");
  EXPECT_EQ(back.ws.Points.Cell(3, 1), "Mi Casa");
  EXPECT_EQ(back.ws.Points.Cell(4, 1), "-1.5");
  EXPECT_EQ(back.ws.Points.Cell(5, 1), "2.5");
}

}  // namespace
}  // namespace vialtrex
