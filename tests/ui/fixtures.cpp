/*
 * Holds the sample inputs as exact bytes and writes them to disk unchanged. The OziExplorer and
 * CompeGPS samples have CR LF line ends and one-byte accented letters, the GPX sample LF and
 * UTF-8. The window tests assert names, counts and coordinates taken from these texts, so a
 * changed value here needs its expectation changed there.
 */
#include "fixtures.h"

#include <QFile>
#include <cstdio>

namespace vialtrex::ui_testing {

// The literal is broken after \xF1 because a hex escape swallows every hex digit that follows, and
// the "a" of "alara" is one. Names are padded to 16 characters, and the tests expect the padding
// in the table cells.
const std::string kOziRoute =
    "OziExplorer Route File Version 1.0\r\n"
    "WGS 84\r\n"
    "Reserved 1\r\n"
    "Reserved 2\r\n"
    "R,  1,R1              ,,255\r\n"
    "W,  1,  1,  1,Navacerrada     ,  40.7930,  -4.0107,38986.6973959, 0, 0, 3,         0,"
    "     65535,Puerto, 0, 0\r\n"
    "W,  1,  2,  2,Pe\xF1"
    "alara        ,  40.8500,  -3.9560,38986.6973959, 0, 0, 3,         0,"
    "     65535,Cumbre, 0, 0\r\n"
    "R,  2,R2              ,,16711680\r\n"
    "W,  2,  1,  1,Cotos           ,  40.8226,  -3.9637,38986.6973959, 0, 0, 3,         0,"
    "     65535,Refugio, 0, 0\r\n";

const std::string kOziWaypoints =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
    "1,Cumbre,40.4165,-3.70379,38986.6974105, 0, 0, 3,         0,     65535,Mirador, 0, 0\r\n";

namespace {

// Coordinates come as text so that their digits, trailing zeros included, reach the file as given.
std::string OziPoint(int route, int number, const char* name, const char* latitude,
                     const char* longitude, const char* comment) {
  char line[256];
  // Point 2 of route 1, "Bola del Mundo" at "40.7853", starts "W,  1,  2,  2,Bola del Mundo  ,
  // 40.7853,". The widths pad but never cut, so a name over 16 characters would shift the columns;
  // "Cabezas de Hierr" just fills its field. A line over 255 characters would lose its end, CR LF
  // included.
  std::snprintf(line, sizeof line,
                "W,%3d,%3d,%3d,%-16s,%9s,%9s,38986.6973959, 0, 0, 3,         0,     65535,%s, 0, "
                "0\r\n",
                route, number, number, name, latitude, longitude, comment);
  return line;
}

std::string Guadarrama() {
  std::string file =
      "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
      "R,  1,Cuerda Larga    ,Traves\xED"
      "a de cumbres,255\r\n";
  // The first argument repeats the number in the R line above, and point numbers start again at 1
  // in each route.
  file += OziPoint(1, 1, "Navacerrada", "40.7930", "-4.0107", "Puerto");
  file += OziPoint(1, 2, "Bola del Mundo", "40.7853", "-3.9785", "Antenas");
  file += OziPoint(1, 3, "Valdemart\xEDn", "40.8090", "-3.9660", "Cumbre");
  file += OziPoint(1, 4, "Cabezas de Hierr", "40.8177", "-3.9354", "Cumbre");
  file += OziPoint(1, 5, "As\xF3mate de Hoyo", "40.8219", "-3.8881", "Mirador");
  file += OziPoint(1, 6, "La Morcuera", "40.8300", "-3.8319", "Puerto");
  file +=
      "R,  2,Pe\xF1"
      "alara        ,Subida por la Laguna Grande,16711680\r\n";
  file += OziPoint(2, 1, "Cotos", "40.8226", "-3.9637", "Refugio");
  file += OziPoint(2, 2, "Zabala", "40.8373", "-3.9577", "Refugio");
  file += OziPoint(2, 3, "Laguna Grande", "40.8400", "-3.9486", "Laguna");
  file += OziPoint(2, 4,
                   "Pe\xF1"
                   "alara",
                   "40.8500", "-3.9560", "Cumbre 2428 m");
  file += "R,  3,Siete Picos     ,,65280\r\n";
  file += OziPoint(3, 1, "Puerto Navacerra", "40.7930", "-4.0107", "Puerto");
  file += OziPoint(3, 2, "Siete Picos", "40.7990", "-4.0270", "Cumbre");
  return file;
}

}  // namespace

// Built at run time before main, so a namespace-scope initializer in another source file must not
// read it: it may still be empty then.
const std::string kGuadarrama = Guadarrama();

// The literal is broken before "E", a hex digit, but not before "N" or "W". The column test needs
// coordinates of at least 12 characters in the first point, to outgrow the default widths.
const std::string kCompeWaypoints =
    "G  WGS 84\r\nU  1\r\n"
    "W  Pico_de_Urbi\xF3n A 41.9995000000\xBAN 2.8825000000\xBAW 27-MAR-62 00:00:00 0.000000 "
    "Cumbre\r\n"
    "w Waypoint,0,-1.0,16777215,255,1,7,,0.0\r\n"
    "W  Aneto A 42.6310000000\xBAN 0.6575000000\xBA"
    "E 27-MAR-62 00:00:00 0.000000 Pirineo\r\n"
    "w Waypoint,0,-1.0,16777215,255,1,7,,0.0\r\n";

// A 1 in the third field opens a segment, so the flags 1, 0, 1 make two segments of three points.
// The first date, 45078.2916667, is shown as 2023-06-01 07:00:00, the fraction being 7/24 of a
// day; the second point has none, and its date cell stays empty.
const std::string kOziTrack =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
    "Reserved 3\r\n0,2,255,Pe\xF1"
    "alara,0,0,2,8421376\r\n3\r\n"
    "40.850556,-3.955556,1,7967.5,45078.2916667,,\r\n"
    "40.851,-3.956,0,7972.4,,,\r\n"
    "-33.86882,151.20929,1,-777,45078.3333333,,\r\n";

// The track's times run from 07:00:00 to 07:30:29 across the segment break, which gives the
// duration 0:30:29 that the map test looks for.
const std::string kGpx =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Vialtrex tests\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<wpt lat=\"40.850000\" lon=\"-3.956000\"><ele>2428</ele>"
    "<name>Pe\xC3\xB1"
    "alara</name><cmt>Cumbre</cmt></wpt>\n"
    "<wpt lat=\"-33.868820\" lon=\"151.209290\"><name>Muelle</name></wpt>\n"
    "<rte><name>Subida</name>"
    "<rtept lat=\"40.822600\" lon=\"-3.963700\"><name>Cotos</name></rtept>"
    "<rtept lat=\"40.840000\" lon=\"-3.948600\"><name>Laguna Grande</name></rtept></rte>\n"
    "<trk><name>Ma\xC3\xB1"
    "ana</name><trkseg>\n"
    "<trkpt lat=\"40.793811\" lon=\"-3.987611\"><ele>1840.5</ele>"
    "<time>2023-06-01T07:00:00Z</time></trkpt>\n"
    "<trkpt lat=\"40.794120\" lon=\"-3.988042\"><ele>1846.2</ele>"
    "<time>2023-06-01T07:00:13Z</time></trkpt>\n"
    "</trkseg><trkseg>\n"
    "<trkpt lat=\"40.794533\" lon=\"-3.988501\"><time>2023-06-01T07:30:29Z</time></trkpt>\n"
    "</trkseg></trk>\n"
    "</gpx>\n";

std::string Utf8Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  // Opened without QIODevice::Text, so line ends are written as they stand, and an earlier file of
  // that name is replaced. The parent folder must exist; a failed open aborts the whole test
  // program rather than letting a test run without its input.
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes.data(), qint64(bytes.size()));
}

}  // namespace vialtrex::ui_testing
