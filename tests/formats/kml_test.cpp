// KML and KMZ, in and out, as the peer tests do not show them one by one:
// the shapes of document read, the text and datum rules of the output,
// the names taken when inputs share one, and what is refused and why,
// hostile archives included.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "conversion/opening.h"
#include "testkit/cli_run.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::CliRun;
using testing::Convert;
using testing::TempFolder;
using testing::Tree;

// Counts the places where the piece starts. The search resumes one byte after each hit, not after
// its end, so overlapping ones count too: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// One file for Zip to store. The order of a list of these is the order in the archive, which
// decides the document taken when none is called doc.kml.
struct Entry {
  std::string name;
  std::string bytes;
};

// A zip made in memory by libzip, as a hostile or an honest KMZ would be.
std::string Zip(const std::vector<Entry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // A source over no bytes at all: libzip grows it in memory as the archive is written, so no file
  // is needed.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  // zip_close gives up the archive's hold on the buffer. Without this second reference the zipped
  // bytes would be freed before they could be read back below; zip_source_free releases it at the
  // end.
  zip_source_keep(buffer);
  for (const Entry& entry : entries) {
    // The final 0 tells libzip not to free the bytes. It does not copy them either and reads them
    // only on closing, so the entries have to live until then. They do, as they belong to the
    // caller.
    zip_source_t* bytes = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    EXPECT_GE(zip_file_add(archive, entry.name.c_str(), bytes, ZIP_FL_ENC_UTF_8), 0) << entry.name;
  }
  // The entries are compressed and written here; until this call the buffer holds no archive, so
  // its size can be asked for only afterwards.
  EXPECT_EQ(zip_close(archive), 0);
  zip_stat_t stat;
  zip_source_stat(buffer, &stat);
  std::string zipped(stat.size, '\0');
  zip_source_open(buffer);
  zip_source_read(buffer, zipped.data(), stat.size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return zipped;
}

// The names of a zip's entries and the first one's bytes.
std::pair<std::vector<std::string>, std::string> Unzip(const std::string& zipped) {
  zip_error_t error;
  zip_error_init(&error);
  // The source points into the string given, which must stay unchanged until the archive is
  // discarded.
  zip_source_t* source = zip_source_buffer_create(zipped.data(), zipped.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::pair<std::vector<std::string>, std::string> result;
  if (archive == nullptr) {
    // Records the failure and returns an empty pair, so that the test goes on to its own
    // comparisons instead of reading through a null archive.
    ADD_FAILURE() << "no zip";
    return result;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    result.first.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
  }
  // The size in the entry's record is the inflated one, so the string is made large enough for the
  // whole document before a single read.
  zip_stat_t stat;
  zip_stat_index(archive, 0, 0, &stat);
  result.second.resize(stat.size);
  zip_file_t* file = zip_fopen_index(archive, 0, 0);
  zip_fread(file, result.second.data(), stat.size);
  zip_fclose(file);
  // Discarding rather than closing suits an archive that was only read: nothing is written back,
  // and the source goes with it.
  zip_discard(archive);
  return result;
}

// Leaves the kml element open for each case to fill and close, and binds the gx prefix that the
// track elements need.
const std::string kKmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
    "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">";

// The shapes two map programs export, in one document: folders in
// folders, styles, a point with altitude, a line, a line in a
// MultiGeometry with a point, a polygon (passed over), a gx:Track and a
// gx:MultiTrack of two segments, one coordinate too far north.
const std::string kShapes =
    kKmlHead +
    "<Document><name>Viaje</name><Style id=\"s\"><IconStyle><scale>1</scale></IconStyle></Style>"
    "<Folder><name>Capa</name><Folder>"
    "<Placemark><name>Fuente &amp; pilón</name><description><![CDATA[Agua <b>fría</b>]]>"
    "</description><styleUrl>#s</styleUrl><Point><coordinates> -5.266987,40.251123,1204.7 "
    "</coordinates></Point></Placemark></Folder>"
    "<Placemark><name>Ruta del río</name><LineString><tessellate>1</tessellate><coordinates>\n"
    "  -3.1,40.1,700 -3.2, 40.2\n\t-3.3,91 -3.4,40.4,720\n</coordinates></LineString></Placemark>"
    "<Placemark><name>Zona</name><Polygon><outerBoundaryIs><LinearRing><coordinates>1,1 2,2 1,2 "
    "1,1</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>"
    "</Folder>"
    "<Placemark><name>Doble</name><MultiGeometry><Point><coordinates>2.5,41.5</coordinates>"
    "</Point><LineString><coordinates>2.5,41.5 2.6,41.6</coordinates></LineString>"
    "</MultiGeometry></Placemark>"
    "<Placemark><name>Paseo</name><gx:Track><when>2023-06-01T07:00:00Z</when>"
    "<when>2023-06-01T07:00:13Z</when><gx:coord>-3.98 40.79 1840.5</gx:coord>"
    "<gx:coord>-3.99 40.80 1846</gx:coord><ExtendedData/></gx:Track></Placemark>"
    "<Placemark><name>Vuelta</name><gx:MultiTrack><gx:Track><when>2023-06-02T10:00:00Z</when>"
    "<gx:coord>1 2 3</gx:coord></gx:Track><gx:Track><when>2023-06-02T11:00:00+01:00</when>"
    "<when>2023-06-02T11:00:05Z</when><gx:coord>1.1 2.1</gx:coord><gx:coord>1.2 2.2 5"
    "</gx:coord></gx:Track></gx:MultiTrack></Placemark>"
    "</Document></kml>";

// Opens the document through OpenGpxFile, which takes KML as well, and looks at the workspace
// directly, since the written files alone would not show the tables, the segments or the order of
// the warnings.
TEST(KmlInput, ReadsTheShapesOfMapProgramsAtAnyDepth) {
  TempFolder folder;
  folder.Write("Viaje.kml", kShapes);
  Workspace ws;
  // The tables are set up before a file is opened into a workspace, here and in the other tests
  // that open one without Convert.
  InitTables(ws);
  const OpenResult result = OpenGpxFile(ws, folder.path() + "Viaje.kml");
  ASSERT_EQ(result.status, OpenStatus::Converted);
  ASSERT_EQ(result.recognised, std::vector<Format>{Format::Kml});
  // Only points outside lines count as waypoints: the one in the inner folder and the one in the
  // MultiGeometry. The two lines become routes, and the polygon gives neither.
  EXPECT_EQ(result.waypoints, 2u);
  EXPECT_EQ(result.routes, 2);
  // Waypoints: the point, then the MultiGeometry's point under the
  // placemark's name; then the routes' points, unnamed ones named.
  const std::vector<std::vector<std::string>> want = {
      {"W", "1", "Fuente & pil\xF3n", "40.251123", "-5.266987",
       "Agua <b>fr\xED"
       "a</b>"},
      {"W", "2", "Doble", "41.5", "2.5", ""},
      {"1", "1", "RPT001", "40.1", "-3.1", ""},
      {"1", "2", "RPT002", "40.2", "-3.2", ""},
      {"1", "3", "RPT003", "40.4", "-3.4", ""},
      {"2", "1", "RPT004", "41.5", "2.5", ""},
      {"2", "2", "RPT005", "41.6", "2.6", ""},
  };
  // Row 0 holds no point, so seven points make eight rows. The numbering of unnamed route points
  // runs on from one route to the next, and the coordinate at latitude 91 uses up no number: the
  // point after it is RPT003.
  ASSERT_EQ(ws.Points.RowCount(), static_cast<int>(want.size()) + 1);
  for (std::size_t row = 0; row < want.size(); ++row) {
    for (int col = 1; col <= 6; ++col) {
      // Cell takes the column first and counts the data from 1 both ways, while the expected table
      // counts from 0: its first text is column 1 of row 1.
      EXPECT_EQ(ws.Points.Cell(col, static_cast<int>(row) + 1), want[row][col - 1])
          << row << " " << col;
    }
  }
  // The extras share the row numbers of the points: row 1 is the fountain, and row 3 is the first
  // point of the first route, after the two waypoints.
  EXPECT_EQ(ws.PointExtras[1].altitude, "1204.7");
  EXPECT_EQ(ws.PointExtras[3].altitude, "700");
  // Column 2 holds the route's name, taken from its placemark and kept in Windows-1252, where í is
  // the byte ED.
  EXPECT_EQ(ws.Routes.Cell(2, 1), "Ruta del r\xEDo");
  EXPECT_EQ(ws.Routes.Cell(2, 2), "Doble");
  EXPECT_EQ(ws.DatumText, "WGS 84");

  // Only the gx elements become tracks. A plain line has no times and stays a route.
  ASSERT_EQ(ws.Tracks.size(), 2u);
  const Track& walk = ws.Tracks[0];
  EXPECT_EQ(walk.name, "Paseo");
  ASSERT_EQ(walk.points.size(), 2u);
  // Coordinates are kept as the text that was read: the closing zero of 40.80 is still there.
  EXPECT_EQ(walk.Latitude(walk.points[1]), "40.80");
  EXPECT_EQ(walk.Altitude(walk.points[1]), "1846");
  EXPECT_EQ(walk.points[1].time - walk.points[0].time, 13);
  const Track& back = ws.Tracks[1];
  ASSERT_EQ(back.points.size(), 3u);
  // The two parts of the MultiTrack become one track of 1 + 2 points. The break is kept as a mark
  // on the first point of the second part, which is points[1].
  EXPECT_EQ(back.SegmentCount(), 2u);
  EXPECT_TRUE(back.points[1].newSegment);
  EXPECT_EQ(back.points[1].time - back.points[0].time, 0);  // 11:00+01:00 is 10:00 UTC
  // A coordinate with two numbers leaves the altitude empty; a zero would pass for a real height.
  EXPECT_EQ(back.Altitude(back.points[1]), "");

  // The outputs of a GPX input; the source copied into Kml.
  EXPECT_TRUE(folder.Exists("Kml/Viaje.kml"));
  // The second route and the second track are told apart by _R2 and _T2 after the shared base
  // name.
  for (const char* written : {"Ozi/Viaje.wpt", "Compe/Viaje.wpt", "Ozi/Viaje_R1.rte",
                              "Compe/Viaje_R2.rte", "Ozi/Viaje.plt", "Compe/Viaje_T2.trk"}) {
    EXPECT_TRUE(folder.Exists(written)) << written;
  }
  // The point too far north is told; the routes' altitudes, which the
  // OziExplorer route file cannot hold, too.
  std::vector<std::pair<Warning::Kind, std::size_t>> warnings;
  // Reduced to kind and count, in the order they were raised. The single skipped point is the one
  // at latitude 91. The two altitudes are 700 and 720, as the route's middle point has none to
  // lose.
  for (const Warning& warning : ws.Warnings) warnings.emplace_back(warning.kind, warning.count);
  EXPECT_EQ(warnings,
            (std::vector<std::pair<Warning::Kind, std::size_t>>{
                {Warning::Kind::GpxSkippedPoints, 1}, {Warning::Kind::RouteAltitudesLost, 2}}));
}

// The namespace decides here, and one has to be there: a bare kml element is refused, although a
// GPX without a namespace is read. A gpx root is refused even inside the KML namespace, and the
// start of a zip does not help under the .kml name.
TEST(KmlInput, OldNamespacesAreReadAndOtherXmlIsNotTakenForKml) {
  const std::string point = "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>";
  const std::pair<std::string, bool> cases[] = {
      {"<kml xmlns=\"http://earth.google.com/kml/2.1\">" + point + "</kml>", true},
      {"<kml xmlns=\"http://earth.google.com/kml/2.0\"><Document>" + point + "</Document></kml>",
       true},
      {"<kml>" + point + "</kml>", false},
      {"<kml xmlns=\"urn:other\">" + point + "</kml>", false},
      {"<gpx xmlns=\"http://www.opengis.net/kml/2.2\"/>", false},
      {"PK\x03\x04 no zip", false},
  };
  for (const auto& [bytes, read] : cases) {
    TempFolder folder;
    folder.Write("x.kml", bytes);
    const CliRun run = Convert({folder.path() + "x.kml"});
    EXPECT_EQ(run.code, read ? 0 : 1) << bytes << run.err;
    if (!read) {
      // A refused file is not copied into Kml either: the folder holds the input and nothing else.
      EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{"x.kml"}) << bytes;
    }
  }
}

// Nothing copied, nothing written, one clear line, exit status 1: the
// expat limits of GPX hold for KML as they are, and a KMZ's document too.
TEST(KmlInput, HostileOrBrokenXmlIsRefusedWithoutAWrite) {
  // With kml and Document above them, the hundred folders reach depth 102. None is closed, so the
  // depth has to be reported before the end of the input is met.
  std::string nested = kKmlHead + "<Document>";
  for (int i = 0; i < 100; ++i) nested += "<Folder>";
  // Each entity repeats the one before ten times: a is 10 characters, b is 100 and c is 1000. The
  // refusal names the DOCTYPE itself, so the result does not depend on how far the entities would
  // expand.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
      "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>&c;</name><Point>"
      "<coordinates>1,1</coordinates></Point></Placemark></kml>";
  const std::string placemark = "<Placemark><name>";
  // File name, contents and a piece of the message expected. The .kmz cases repeat the entity
  // document inside an archive and add what only an archive can get wrong: no KML entry, an entry
  // that is some other XML, and a zip that cannot be read.
  const std::tuple<std::string, std::string, const char*> cases[] = {
      {"h.kml", laughs, "DOCTYPE"},
      {"h.kml", nested, "64 niveles"},
      {"h.kml", kKmlHead + placemark + std::string(70000, 'x') + "</name></Placemark></kml>",
       "64 KiB"},
      {"h.kml", kKmlHead + "<Document id=\"" + std::string(5000, 'x') + "\"/></kml>", "4 KiB"},
      {"h.kml", kKmlHead + "<Placemark><name>a</Placemark></kml>", "bien formado"},
      {"h.kml", kKmlHead + "<Placemark><Polygon/></Placemark></kml>", "ningún waypoint"},
      {"h.kmz", Zip({{"doc.kml", laughs}}), "DOCTYPE"},
      {"h.kmz", Zip({{"leeme.txt", "hola"}}), "ningún documento .kml"},
      {"h.kmz", Zip({{"doc.kml", "<gpx version=\"1.1\"/>"}}), "no es un KML"},
      {"h.kmz", "PK\x03\x04" + std::string(100, 'x'), "no es un KMZ legible: el zip está dañado"},
  };
  for (const auto& [name, bytes, reason] : cases) {
    TempFolder folder;
    folder.Write(name, bytes);
    const CliRun run = Convert({folder.path() + name});
    EXPECT_EQ(run.code, 1) << reason;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    // For an archive this also shows that none of its entries was unpacked beside it.
    EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{name}) << reason;
  }
}

// A whole document with a single waypoint called P, small enough to be compared byte for byte and
// easy to tell from one called Q.
const std::string kOnePoint =
    kKmlHead +
    "<Placemark><name>P</name><Point><coordinates>1.5,2.5</coordinates></Point></Placemark>"
    "</kml>";

// In the first case no entry is called doc.kml, so the first KML one is taken: the picture is
// passed over, and .KML in capitals counts. In the second, doc.kml wins although another KML
// stands before it.
TEST(KmzInput, ReadsDocKmlOrElseTheFirstKmlEntry) {
  const std::string other =
      kKmlHead +
      "<Placemark><name>Q</name><Point><coordinates>3,4</coordinates></Point></Placemark></kml>";
  const std::pair<std::vector<Entry>, std::string> cases[] = {
      {{{"files/icon.png", "\x89PNG"}, {"a.KML", kOnePoint}, {"b.kml", other}}, "P"},
      {{{"a.kml", other}, {"doc.kml", kOnePoint}}, "P"},
      // Names that would climb out of any folder are only names here: no
      // entry is ever written anywhere.
      {{{"../../../x.kml", kOnePoint}, {"/etc/passwd", "x"}}, "P"},
  };
  for (const auto& [entries, name] : cases) {
    TempFolder folder;
    // The input goes one folder down and the listing starts above it, so a file written beside
    // that folder would show as well.
    folder.MakeFolder("in");
    folder.Write("in/m.kmz", Zip(entries));
    const CliRun run = Convert({folder.path() + "in/m.kmz"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The name between commas tells which entry was read: P for the right one, Q for the other.
    EXPECT_NE(folder.Read("in/Ozi/m.wpt").find("," + name + ","), std::string::npos);
    EXPECT_EQ(
        Tree(folder.path()),
        (std::vector<std::string>{"in", testing::Native("in/Compe"),
                                  testing::Native("in/Compe/m.wpt"), testing::Native("in/Kml"),
                                  testing::Native("in/Kml/m.kmz"), testing::Native("in/Ozi"),
                                  testing::Native("in/Ozi/m.wpt"), testing::Native("in/m.kmz")}));
  }
}

TEST(KmzInput, ArchivesNoKmlNeedsAreRefusedUnread) {
  // Ten thousand entries are read; one more is refused before any is.
  std::vector<Entry> many;
  // 9999 empty entries and the document make exactly 10000, the most that is accepted. The
  // document goes last, so it is found only by a search that reaches the final entry.
  for (int i = 0; i < 9999; ++i) many.push_back({"f/" + std::to_string(i), ""});
  many.push_back({"doc.kml", kOnePoint});
  std::vector<Entry> tooMany = many;
  // The document is still there and still good; the entry over the limit is enough to refuse the
  // archive.
  tooMany.push_back({"g", ""});
  // 64 MiB of blanks deflate to about 64 KiB: a zip bomb.
  const std::string bomb = Zip({{"doc.kml", kKmlHead + std::string(64u << 20, ' ') + "</kml>"}});
  // Keeps the case honest: at under 1 MiB the archive is small on disk, so it can only be refused
  // for what it inflates to.
  EXPECT_LT(bomb.size(), 1u << 20);

  TempFolder folder;
  folder.Write("many.kmz", Zip(many));
  folder.Write("toomany.kmz", Zip(tooMany));
  folder.Write("bomb.kmz", bomb);
  const CliRun many10000 = Convert({folder.path() + "many.kmz"});
  EXPECT_EQ(many10000.code, 0) << many10000.err;
  for (const char* name : {"toomany.kmz", "bomb.kmz"}) {
    const CliRun run = Convert({folder.path() + name});
    EXPECT_EQ(run.code, 1) << name;
    // Each archive has to be refused for its own reason. One side of the comparison is made a
    // std::string so that the texts are compared and not the two pointers.
    EXPECT_NE(run.err.find(name == std::string("bomb.kmz") ? "bomba zip" : "10000 entradas"),
              std::string::npos)
        << run.err;
    // The usual copy of the source is not made for a refused archive.
    EXPECT_FALSE(folder.Exists(std::string("Kml/") + name));
  }
}

// The document inflated is held with the archive: one that the host
// cannot give room for is refused, though the archive itself fits.
TEST(KmzInput, ADocumentTheHostCannotHoldIsRefused) {
  // The document has to be large while its archive stays small, so it is built from placemarks
  // until it passes 3 MiB.
  std::string kml = kKmlHead;
  for (int i = 0; kml.size() < (3u << 20); ++i) {
    // The remainder by 179 keeps the longitude in range however many points there are, and the
    // factor 7919 scatters the decimals so that the points differ: for i = 3 the coordinates are
    // 3.23757,1.3.
    kml += "<Placemark><name>P" + std::to_string(i) + "</name><Point><coordinates>" +
           std::to_string(i % 179) + "." + std::to_string(i * 7919 % 100000) + ",1." +
           std::to_string(i) + "</coordinates></Point></Placemark>\n";
  }
  kml += "</kml>";
  TempFolder folder;
  const std::string path = folder.Write("big.kmz", Zip({{"doc.kml", kml}}));
  const std::uint64_t size = std::filesystem::file_size(testing::FsPath(path));
  // The memory set below counts on this: the archive is under 1 MiB, while the document inside is
  // over 3 MiB.
  ASSERT_LT(size, 1u << 20);
  // The function given answers false to every call, so no file operation is made to fail and the
  // memory figure is the only thing that differs from an ordinary run.
  testing::FailingFileSystem fs([](testing::Call, const std::string&) { return false; });
  // The figure grows with the archive, by three times its size, but not with the document. It
  // therefore leaves room for the first and not for the second, however well this zip library
  // compresses.
  fs.SetUsableMemory((30u << 20) + 3 * size + (3u << 20));
  Workspace ws(fs);
  InitTables(ws);
  const OpenResult result = OpenGpxFile(ws, path);
  EXPECT_EQ(result.status, OpenStatus::Refused);
  ASSERT_EQ(ws.Failures.size(), 1u);
  // The message has to speak of the size without compression, which shows that the document was
  // the obstacle and not the archive.
  EXPECT_NE(ws.Failures[0].reason.find("sin comprimir, más de lo que este equipo puede tener"),
            std::string::npos)
      << ws.Failures[0].reason;
  EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{"big.kmz"});
  // Zero sets no limit here, as the same file is then converted. The same workspace is used again,
  // so a refusal must not leave it unfit for the next opening.
  fs.SetUsableMemory(0);
  EXPECT_EQ(OpenGpxFile(ws, path).status, OpenStatus::Converted);
}

// The first record has characters that XML must escape and two beyond ASCII. The second has a word
// for its latitude and can be placed on no map. The datum is not WGS 84, so positions have to move
// on the way out.
const std::string kEuropeanWaypoints =
    "OziExplorer Waypoint File Version 1.1\r\nEuropean 1950\r\nReserved 2\r\ngarmin\r\n"
    "1,Ca\xF1<&>\",  40.251100,  -5.266900,38986.69, 0, 0, 3, 0, 65535,a \x80 b\r\n"
    "2,Malo,norte,-5.2,38986.69, 0, 0, 3, 0, 65535,\r\n";

// Asked for, one KML (or KMZ) more per input and nothing else changes;
// its text is UTF-8 and escaped, its positions those of the GPX.
TEST(KmlOutput, AddsOneFileOnWgs84AsTheGpxAndChangesNoOtherOutput) {
  TempFolder plain, asked;
  plain.Write("p.wpt", kEuropeanWaypoints);
  asked.Write("p.wpt", kEuropeanWaypoints);
  // Both runs ask for the GPX, so the trees may differ only in the Kml folder and its two files.
  EXPECT_EQ(Convert({"--gpx", plain.path() + "p.wpt"}).code, 0);
  const CliRun run = Convert({"--gpx", "--kml", "--kmz", asked.path() + "p.wpt"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("el KML escrito deja fuera 1 punto"), std::string::npos) << run.err;
  std::vector<std::string> want = Tree(plain.path());
  for (const char* added : {"Kml", "Kml/p.kml", "Kml/p.kmz"}) {
    want.push_back(testing::Native(added));
  }
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Tree(asked.path()), want);
  EXPECT_EQ(asked.Read("Ozi/p.wpt"), plain.Read("Ozi/p.wpt"));

  const std::string gpx = asked.Read("Gpx/p.gpx");
  // Five is the length of the attribute name with its equals sign and opening quote, so each
  // position is that of the first digit. The file has one point, so the first match is the right
  // one.
  const std::size_t lat = gpx.find("lat=\"") + 5, lon = gpx.find("lon=\"") + 5;
  const std::string latitude = gpx.substr(lat, gpx.find('"', lat) - lat);
  const std::string longitude = gpx.substr(lon, gpx.find('"', lon) - lon);
  EXPECT_NE(latitude, "40.251100");  // moved from European 1950
  // KML puts the longitude first. Both numbers are taken from the GPX text, so the two outputs
  // have to agree to the last digit, not just nearly.
  const std::string kml = asked.Read("Kml/p.kml");
  EXPECT_NE(kml.find("<Placemark><name>Ca\xC3\xB1&lt;&amp;&gt;&quot;</name><description>a "
                     "\xE2\x82\xAC b</description><TimeStamp><when>2006-09-26T16:33:36Z</when>"
                     "</TimeStamp><styleUrl>#waypoint</styleUrl><Point><coordinates>" +
                     longitude + "," + latitude + "</coordinates></Point></Placemark>\r\n"),
            std::string::npos)
      << kml;
  EXPECT_EQ(kml.find("Malo"), std::string::npos);
  // The archive holds one entry, under the name that the reader looks for first, with the same
  // bytes as the KML written beside it.
  const auto [entries, doc] = Unzip(asked.Read("Kml/p.kmz"));
  EXPECT_EQ(entries, std::vector<std::string>{"doc.kml"});
  EXPECT_EQ(doc, kml);
  // The same document gives the same archive, whenever it is made.
  TempFolder again;
  again.Write("p.wpt", kEuropeanWaypoints);
  // Here the KMZ is asked for alone, so its bytes may not depend on which other outputs were made
  // in the run either.
  EXPECT_EQ(Convert({"--kmz", again.path() + "p.wpt"}).code, 0);
  EXPECT_EQ(again.Read("Kml/p.kmz"), asked.Read("Kml/p.kmz"));
}

// Sierra.kml and Sierra.wpt would both end as Kml/Sierra.kml. The copy of the KML input takes that
// name, and the output made from the other file puts its old extension into the base name:
// Sierra_wpt.kml.
TEST(KmlOutput, SharedBaseNamesTakeTheirOwnExtensionAndUnknownDatumsWriteNone) {
  TempFolder folder;
  folder.Write("Sierra.wpt", kEuropeanWaypoints);
  folder.Write("Sierra.kml", kOnePoint);
  folder.Write("Lejos.wpt",
               "OziExplorer Waypoint File Version 1.1\r\nDatum de ninguna parte\r\nReserved "
               "2\r\ngarmin\r\n1,A,  40.2,  -5.2,38986.69, 0, 0, 3, 0, 65535,\r\n");
  const CliRun run = Convert({"--kml", folder.path() + "Sierra.kml", folder.path() + "Sierra.wpt",
                              folder.path() + "Lejos.wpt"});
  // One refused output among several inputs is enough for status 1, though the others are written.
  EXPECT_EQ(run.code, 1);
  // The KML input is its own KML: its copy keeps the name.
  EXPECT_EQ(folder.Read("Kml/Sierra.kml"), kOnePoint);
  EXPECT_NE(folder.Read("Kml/Sierra_wpt.kml").find("Ca\xC3\xB1"), std::string::npos);
  EXPECT_NE(run.err.find("No se escribió el KML de"), std::string::npos) << run.err;
  // Without a known shift to WGS 84 no KML is made at all, not one with the positions left as they
  // were.
  EXPECT_FALSE(folder.Exists("Kml/Lejos.kml"));
  EXPECT_TRUE(folder.Exists("Ozi/Sierra.wpt"));
}

// Asked for both, an unknown datum refuses the KML and the KMZ, and says
// so once.
TEST(KmlOutput, AKmlAndAKmzOnAnUnknownDatumAreRefusedInOneLine) {
  TempFolder folder;
  folder.Write("Lejos.wpt",
               "OziExplorer Waypoint File Version 1.1\r\nDatum de ninguna parte\r\nReserved "
               "2\r\ngarmin\r\n1,A,  40.2,  -5.2,38986.69, 0, 0, 3, 0, 65535,\r\n");
  const CliRun run = Convert({"--kml", "--kmz", folder.path() + "Lejos.wpt"});
  EXPECT_EQ(run.code, 1);
  // The ó is spelled as its two UTF-8 bytes. The line names only the KML but stands for both
  // outputs.
  const std::size_t first = run.err.find("No se escribi\xC3\xB3 el KML de");
  ASSERT_NE(first, std::string::npos) << run.err;
  // Searching on from just after the first hit finds a second line if there is one.
  EXPECT_EQ(run.err.find("No se escribi\xC3\xB3 el KML de", first + 1), std::string::npos)
      << run.err;
  // The folder itself must not be there, so the refusal has to come before it is made. The
  // OziExplorer output needs no shift and is written as usual.
  EXPECT_FALSE(folder.Exists("Kml"));
  EXPECT_TRUE(folder.Exists("Ozi/Lejos.wpt"));
}

// Takes the document through the KMZ output and back into a second workspace, then compares what
// the two workspaces hold rather than the files, whose layout is free to differ.
TEST(KmlOutput, RoutesAndTracksComeBackAsTheyWent) {
  // A KML written here, read again: the routes keep their points' names
  // and times, the tracks their segments, times and altitudes.
  TempFolder folder;
  folder.Write("v.kml", kShapes);
  folder.MakeFolder("again");
  ASSERT_EQ(Convert({"--kmz", folder.path() + "v.kml"}).code, 0);
  // The archive is moved to a folder of its own because opening a file also writes its outputs
  // beside it; these would otherwise fall on those of the first reading.
  folder.Write("again/v.kmz", folder.Read("Kml/v.kmz"));
  Workspace first;
  InitTables(first);
  ASSERT_EQ(OpenGpxFile(first, folder.path() + "v.kml").status, OpenStatus::Converted);
  Workspace second;
  InitTables(second);
  ASSERT_EQ(OpenGpxFile(second, folder.path() + "again/v.kmz").status, OpenStatus::Converted);
  // The counts are required to match before anything is compared, since the loops use the first
  // workspace's indexes on both. Row 0 is skipped, as it holds no point.
  ASSERT_EQ(second.Points.RowCount(), first.Points.RowCount());
  for (int row = 1; row < first.Points.RowCount(); ++row) {
    for (int col = 1; col <= 6; ++col) {
      EXPECT_EQ(second.Points.Cell(col, row), first.Points.Cell(col, row)) << row;
    }
  }
  ASSERT_EQ(second.Tracks.size(), first.Tracks.size());
  for (std::size_t t = 0; t < first.Tracks.size(); ++t) {
    const Track &a = first.Tracks[t], &b = second.Tracks[t];
    EXPECT_EQ(b.name, a.name);
    ASSERT_EQ(b.points.size(), a.points.size());
    // The segment marks are compared point by point, so a break that moved would be caught even if
    // the number of segments stayed the same. Altitudes are compared as text, an empty one
    // included.
    for (std::size_t i = 0; i < a.points.size(); ++i) {
      EXPECT_EQ(b.points[i].time, a.points[i].time);
      EXPECT_EQ(b.points[i].newSegment, a.points[i].newSegment);
      EXPECT_EQ(b.Altitude(b.points[i]), a.Altitude(a.points[i]));
    }
  }
  // These four bytes open each entry's record in the central directory of a zip, so one hit means
  // one entry.
  EXPECT_EQ(Count(folder.Read("Kml/v.kmz"), "PK\x01\x02"), 1u);
}

}  // namespace
}  // namespace vialtrex
