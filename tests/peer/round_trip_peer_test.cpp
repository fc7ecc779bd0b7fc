// A GPX with altitudes of many digits, times, comments and points with and
// without names goes GPX -> CompeGPS -> OziExplorer through vialtrex-convert;
// GPSBabel then reads the OziExplorer files and must find what it finds in
// the original GPX: altitudes to a foot, times to a second, the comments
// and the names. Both readings go through GPSBabel's own CSV output, so
// neither side is read by the converter's code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testkit/peers.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TempFolder;

using Row = std::map<std::string, std::string>;

// Walks the line once with a flag for being inside quotes, where commas are plain text. It starts
// with one empty field, so an empty line gives one field and a line ending in a comma gives an
// empty last one. For example "a ""b"", c",d gives two fields: a "b", c and d.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // The doubled quote must be tested before the closing one, or an escaped quote would end the
      // field early.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      // Outside quotes a carriage return matches no branch and is dropped, so a CRLF line end does
      // not stick to the last field.
      fields.back() += c;
    }
  }
  return fields;
}

// GPSBabel's reading of `file`, as rows by column title.
std::vector<Row> GpsBabelRows(const std::string& format, const std::string& file, bool routes,
                              const TempFolder& folder) {
  const std::string csv = folder.path() + "babel.csv";
  std::vector<std::string> args = {"gpsbabel"};
  if (routes) args.push_back("-r");
  // utc=0 has times written at offset zero, so both readings share one clock whatever the
  // machine's time zone.
  for (const char* arg :
       {"-i", format.c_str(), "-f", file.c_str(), "-o", "unicsv,utc=0", "-F", csv.c_str()}) {
    args.emplace_back(arg);
  }
  // An EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(RunProcess(args), 0) << file;
  std::vector<Row> rows;
  std::vector<std::string> titles;
  std::string text = ReadBytes(csv);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline still counts: at then becomes size + 1 and the loop ends.
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string> fields = CsvFields(text.substr(at, end - at));
    at = end + 1;
    if (titles.empty()) {
      titles = fields;
      continue;
    }
    Row row;
    // Extra fields are dropped, and a short line leaves its last titles out of the row, so a
    // column may be absent as well as empty.
    for (std::size_t i = 0; i < fields.size() && i < titles.size(); ++i) row[titles[i]] = fields[i];
    rows.push_back(row);
  }
  // Each call uses the same babel.csv; were it left, a later run that wrote nothing could be read
  // as this one's rows.
  std::remove(csv.c_str());
  return rows;
}

// Strips the space character only, from both ends; a text of spaces alone gives an empty one.
std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// "2023/06/01" and "07:00:04.292" as seconds of the day count; -1 for none.
double Seconds(const Row& row) {
  const auto date = row.find("Date");
  const auto time = row.find("Time");
  if (date == row.end() || time == row.end() || date->second.empty()) return -1;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  if (std::sscanf(date->second.c_str(), "%d/%d/%d", &year, &month, &day) != 3 ||
      std::sscanf(time->second.c_str(), "%d:%d:%lf", &hour, &minute, &second) != 3) {
    return -1;
  }
  // Days from a fixed origin: only differences matter.
  const int y = month <= 2 ? year - 1 : year;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  const int m = month <= 2 ? month + 12 : month;
  // For 2024/02/29, y is 2023 and m is 14: (153 * 11 + 2) / 5 = 337, plus 29 is day 366.
  // 2024/03/01 is day 1 of y 2024, exactly one day later in the total.
  const long days = 365L * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + day;
  return static_cast<double>(days) * 86400 + hour * 3600 + minute * 60 + second;
}

// The fourth waypoint has only an altitude, and the second route point has no name or comment. The
// leap day time is one second before March, so an error of a second there crosses a month.
const std::string kSource =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<wpt lat=\"40.7862\" lon=\"-3.9850\"><ele>2428.199951171875</ele>"
    "<time>2023-06-01T07:00:05Z</time><name>Peñalara</name><cmt>Cumbre de Guadarrama</cmt></wpt>\n"
    "<wpt lat=\"43.2058\" lon=\"-4.8156\"><ele>999.7999877929688</ele>"
    "<time>2024-02-29T23:59:59Z</time><name>Naranjo de Bulnes</name><cmt>Picu</cmt></wpt>\n"
    "<wpt lat=\"27.988056\" lon=\"86.925278\"><ele>8848.86</ele>"
    "<time>1993-05-29T11:30:00Z</time><name>Everest</name><cmt>Chomolungma</cmt></wpt>\n"
    "<wpt lat=\"40.1\" lon=\"-3.1\"><ele>0.3</ele></wpt>\n"
    "<rte><name>Travesía</name>\n"
    "<rtept lat=\"40.78\" lon=\"-3.98\"><ele>1850.123456789</ele>"
    "<time>2023-06-01T08:15:30Z</time><name>Refugio del Puerto alto</name>"
    "<cmt>Agua</cmt></rtept>\n"
    "<rtept lat=\"40.79\" "
    "lon=\"-3.99\"><ele>1900.5</ele><time>2023-06-01T09:00:00Z</time></rtept>\n"
    "</rte>\n</gpx>\n";

TEST(RoundTripPeer, GpsBabelReadsWhatTheGpxHeldAfterCompeGpsAndOziExplorer) {
  VIALTREX_NEED_PEER("GPSBabel", "gpsbabel -V");
  TempFolder folder;
  const std::string source = folder.Write("viaje.gpx", kSource);
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, source}), 0);

  // The second conversion runs on copies in a folder of their own, so its results are found under
  // paso/Ozi. The two copies have different base names because ruta.rte also yields a ruta.wpt.
  folder.MakeFolder("paso");
  const std::string waypoints = folder.Write("paso/puntos.wpt", folder.Read("Compe/viaje.wpt"));
  const std::string route = folder.Write("paso/ruta.rte", folder.Read("Compe/viaje_R1.rte"));
  ASSERT_EQ(RunProcess({VIALTREX_CONVERT, waypoints, route}), 0);

  struct Pair {
    std::vector<Row> original, converted;
  };
  // Braced initializers are evaluated left to right, so each reading is done with the shared
  // babel.csv before the next begins.
  const Pair pairs[] = {
      {GpsBabelRows("gpx", source, false, folder),
       GpsBabelRows("ozi", folder.path() + "paso/Ozi/puntos.wpt", false, folder)},
      {GpsBabelRows("gpx", source, true, folder),
       GpsBabelRows("ozi", folder.path() + "paso/Ozi/ruta_R0.rte", true, folder)},
      // The route's points reach the waypoint file too, with altitudes.
      {GpsBabelRows("gpx", source, true, folder),
       GpsBabelRows("ozi", folder.path() + "paso/Ozi/ruta.wpt", false, folder)},
  };
  for (const Pair& pair : pairs) {
    // Fatal, since the loop below indexes both lists with the same i.
    ASSERT_EQ(pair.converted.size(), pair.original.size());
    for (std::size_t i = 0; i < pair.original.size(); ++i) {
      const Row& want = pair.original[i];
      const Row& got = pair.converted[i];
      SCOPED_TRACE(want.at("Name"));
      EXPECT_EQ(Trimmed(got.at("Name")), want.at("Name"));
      // A millionth of a degree is about 0.11 m of latitude.
      EXPECT_NEAR(std::stod(got.at("Latitude")), std::stod(want.at("Latitude")), 1e-6);
      EXPECT_NEAR(std::stod(got.at("Longitude")), std::stod(want.at("Longitude")), 1e-6);
      if (got.count("Altitude") > 0 && want.count("Altitude") > 0) {
        // std::stod throws on an empty text, so a point without altitude is compared as text and
        // must stay without one.
        if (want.at("Altitude").empty()) {
          EXPECT_EQ(got.at("Altitude"), "");
        } else {
          // One foot in metres: 8848.86 m is 29031.69 ft, and a whole 29032 ft reads back as
          // 8848.95 m, well within it.
          EXPECT_NEAR(std::stod(got.at("Altitude")), std::stod(want.at("Altitude")), 0.3048);
        }
      }
      // Points without a time are passed over. If only the converted point lacks its time, Seconds
      // gives -1 for it and the comparison fails.
      if (Seconds(want) >= 0) {
        EXPECT_NEAR(Seconds(got), Seconds(want), 1.0);
      }
      // GPSBabel reads a route point's comment as its notes, an
      // OziExplorer description as the description.
      const std::string wanted = want.count("Description") > 0 && !want.at("Description").empty()
                                     ? want.at("Description")
                                     : (want.count("Notes") > 0 ? want.at("Notes") : "");
      // A description that merely repeats the name is not asked of the converted file.
      if (!wanted.empty() && wanted != want.at("Name")) {
        const std::string found =
            got.count("Description") > 0 ? got.at("Description") : got.at("Notes");
        EXPECT_EQ(found, wanted);
      }
    }
  }
}

}  // namespace
}  // namespace vialtrex
