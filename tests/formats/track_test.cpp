// The track formats' rules that the end-to-end fixtures do not show one by
// one: dates, altitudes and coordinates taken apart, lines that are no
// points, the point table's view of the tracks, and the folder batch over
// both extensions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "cli/convert.h"
#include "conversion/messages.h"
#include "conversion/opening.h"
#include "core/output.h"
#include "formats/compe_track.h"
#include "formats/ozi_track.h"
#include "formats/track_values.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::CrLf;
using testing::TempFolder;

// Six header lines with their CRLF ends, so point lines can be appended directly. Altitudes that
// follow are in feet.
const std::string kOziHead =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved "
    "3\r\n0,2,255,Ida,0,0,2,8421376\r\n0\r\n";

// Checks the conversions both ways against std::chrono. The days lie on both sides of day zero and
// around the leap rules: 1900 has no 29 February, 2000 has one.
TEST(TrackTime, CalendarAgreesWithTheStandardLibrary) {
  using namespace std::chrono;
  // TrackTime counts seconds from midnight on this day, so earlier dates are negative.
  const sys_days day0 = year{1899} / December / 30;
  for (const sys_days day :
       {sys_days(year{1} / January / 1), sys_days(year{1899} / December / 29), day0,
        sys_days(year{1900} / February / 28), sys_days(year{1900} / March / 1),
        sys_days(year{2000} / February / 29), sys_days(year{2023} / June / 1),
        sys_days(year{9999} / December / 31)}) {
    const year_month_day ymd(day);
    // 3723 seconds is 01:02:03. On days before day zero the time still runs forward from midnight,
    // so it is added to the negative day count.
    const TrackTime time = (day - day0).count() * 86400LL + 3723;
    const CivilTime c = ToCivil(time);
    EXPECT_EQ(c.year, int(ymd.year()));
    EXPECT_EQ(c.month, int(unsigned(ymd.month())));
    EXPECT_EQ(c.day, int(unsigned(ymd.day())));
    EXPECT_EQ(c.hour * 3600 + c.minute * 60 + c.second, 3723);
    EXPECT_EQ(FromCivil(c), time);
  }
  // Dates and times that do not exist give kNoTime instead of rolling over: 2023 is no leap year,
  // April has 30 days, and hour 24 is not the next midnight.
  EXPECT_EQ(FromCivil({2023, 2, 29, 0, 0, 0}), kNoTime);
  EXPECT_EQ(FromCivil({2023, 4, 31, 0, 0, 0}), kNoTime);
  EXPECT_EQ(FromCivil({2023, 4, 30, 24, 0, 0}), kNoTime);
}

struct TimeCase {
  std::string text, want;  // want "": no time
};

TEST(OziTrackDates, DaysAndTheirFractionToTheSecond) {
  // The fraction is rounded to the nearest second: .2917824 of a day is 25209.999 s, which becomes
  // 07:00:10, and .99999999 carries into the next day. For -1.25 the sign belongs to the day
  // alone: day -1 is 29 December, and .25 counts forward to 06:00. Zero means no time, and
  // exponents or days out of range are refused.
  const TimeCase cases[] = {
      {"45078.2916667", "2023-06-01 07:00:00"},
      {"45078.2917824", "2023-06-01 07:00:10"},
      {"36169.6307194", "1999-01-09 15:08:14"},
      {"45078.99999999", "2023-06-02 00:00:00"},
      {"45078", "2023-06-01 00:00:00"},
      {"-1.25", "1899-12-29 06:00:00"},
      {"0", ""},
      {"0.0000000", ""},
      {"", ""},
      {"abc", ""},
      {"1e5", ""},
      {"99999999.5", ""},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(TimeText(ParseOziDays(c.text)), c.want) << c.text;
}

TEST(CompeTrackDates, DateAndTimeTexts) {
  struct Case {
    std::string date, time, want;
  };
  // Fractions of a second are cut off, not rounded: 35.999 stays 35. Two-digit 62 and 69 become
  // 2062 and 2069, while a four-digit year is taken as written. Midnight on 27-MAR-62 and on
  // 01-JAN-70 mean no time; one second after the first is an ordinary time again.
  const Case cases[] = {
      {"12-MAR-06", "12:12:35", "2006-03-12 12:12:35"},
      {"12-mar-06", "12:12:35.999", "2006-03-12 12:12:35"},
      {"01-JAN-69", "00:00:01", "2069-01-01 00:00:01"},
      {"31-DEC-1970", "23:59:59", "1970-12-31 23:59:59"},
      {"27-MAR-62", "00:00:00", ""},
      {"01-JAN-70", "00:00:00", ""},
      {"27-MAR-62", "00:00:01", "2062-03-27 00:00:01"},
      {"31-APR-20", "10:00:00", ""},
      {"12-XYZ-06", "10:00:00", ""},
      {"12-MAR-06", "25:00:00", ""},
      {"12-MAR-06", "10:00", ""},
      {"12/03/06", "10:00:00", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeText(ParseCompeTime(c.date, c.time)), c.want) << c.date << " " << c.time;
  }
}

TEST(TrackAltitudes, FeetAndMetresExactly) {
  // A foot is 0.3048 m, and the product keeps all its decimals: 7967.5 gives 2428.494. An empty
  // result means the text was refused, as with exponents, inner blanks or sixteen digits. Negative
  // zero loses its sign.
  const std::pair<std::string, std::string> feetToMetres[] = {
      {"1000", "304.8"}, {"7967.5", "2428.494"}, {"-32.8", "-9.99744"}, {"0", "0"},
      {"-0.0", "0"},     {"+1", "0.3048"},       {"12.", "3.6576"},     {"x", ""},
      {"", ""},          {"1 000", ""},          {"1e3", ""},           {"1234567890123456", ""},
  };
  for (const auto& [feet, metres] : feetToMetres) EXPECT_EQ(FeetToMetres(feet), metres) << feet;

  // Feet are rounded to six decimals with trailing zeros dropped: 45 / 0.3048 = 147.6377952...
  // gives 147.637795, and a value too small for six decimals becomes a plain 0.
  const std::pair<std::string, std::string> metresToFeet[] = {
      {"304.8", "1000"},         {"2428.494", "7967.5"},      {"45", "147.637795"},
      {"1195.0", "3920.603675"}, {"-12.5", "-41.010499"},     {"0.0000001", "0"},
      {"0.00001524", "0.00005"}, {"8848.86", "29031.692913"}, {"-", ""},
  };
  for (const auto& [metres, feet] : metresToFeet) EXPECT_EQ(MetresToFeet(metres), feet) << metres;

  // Every altitude in feet with up to two decimals comes back unchanged.
  for (int hundredths = -100000; hundredths <= 3000000; hundredths += 997) {
    char feet[32];
    // Covers -1000 to 30000 feet. The step of 997 shares no factor with 100, so the samples run
    // through all two-decimal endings.
    std::snprintf(feet, sizeof feet, "%.2f", hundredths / 100.0);
    // Compared as numbers, since the text may change: 12.50 can come back as 12.5.
    EXPECT_DOUBLE_EQ(std::stod(MetresToFeet(FeetToMetres(feet))), hundredths / 100.0) << feet;
  }
}

TEST(TrackCoordinates, DecimalDegreesWithinRange) {
  // The limit itself is allowed, and what lies beyond it is refused. A leading plus is taken off,
  // but the digits are otherwise kept as written, trailing zeros included. "4O.5" has a letter O
  // in it.
  const std::tuple<std::string, int, bool, std::string> cases[] = {
      {"40.8505560", 90, true, "40.8505560"},
      {"+151.3", 180, true, "151.3"},
      {"-90.000", 90, true, "-90.000"},
      {"90.0001", 90, false, ""},
      {"180.5", 180, false, ""},
      {"181", 180, false, ""},
      {".5", 90, true, ".5"},
      {"4O.5", 90, false, ""},
      {"", 90, false, ""},
      {"-", 90, false, ""},
      {"40,5", 90, false, ""},
  };
  for (const auto& [text, limit, valid, kept] : cases) {
    std::string_view value = text;
    // TakeCoordinate narrows the view in place, so value is both input and result. After a refusal
    // its contents are not checked.
    EXPECT_EQ(TakeCoordinate(value, limit), valid) << text;
    if (valid) {
      EXPECT_EQ(value, kept) << text;
    }
  }
}

// Holds the folder together with the workspace and the result, so the files written by Open can
// still be examined after it returns. The tables are set up before the file is opened.
struct Opened {
  TempFolder folder;
  Workspace ws;
  OpenResult result;
  void Open(const std::string& name, const std::string& content) {
    InitTables(ws);
    result = OpenTrackFile(ws, folder.Write(name, content));
  }
};

// The name x.dat gives no hint, so only the content can decide. The route file opens with the same
// program name as a track but must be recognised as neither format.
TEST(TrackReaders, RecogniseBothFormatsFromTheirContent) {
  const std::pair<std::string, std::vector<Format>> cases[] = {
      {kOziHead + "40,-3,1,0,,,\r\n", {Format::OziTrack}},
      {"G  WGS 84\r\nU  1\r\nT  A 40\xBAN 3\xBAW 27-MAR-62 00:00:00 N 0\r\n", {Format::CompeTrack}},
      {"OziExplorer Route File Version 1.0\r\nWGS 84\r\n", {}},
  };
  for (const auto& [content, formats] : cases) {
    Opened o;
    o.Open("x.dat", content);
    EXPECT_EQ(o.result.recognised, formats) << content;
  }
}

TEST(TrackReaders, AUtmTrackOnAnUnknownDatumIsRefused) {
  Opened o;
  // U  0 marks UTM positions, here a zone, an easting and a northing. Turning them into degrees
  // needs the datum's ellipsoid, and an unknown name provides none.
  o.Open("Lejos.trk",
         "G  Datum de Marte\r\nU  0\r\nT  30T 440000 4474000 27-MAR-62 00:00:00 N 0\r\n");
  EXPECT_EQ(o.result.status, OpenStatus::Refused);
  EXPECT_FALSE(o.folder.Exists("Compe"));
  EXPECT_FALSE(o.folder.Exists("Ozi"));
}

TEST(TrackReaders, LinesThatAreNoPointsAreCountedAndReported) {
  Opened o;
  o.Open("Ida.plt", kOziHead +
                        "40.1,-3.1,1,100,,,\r\n"
                        "91,-3,0,0,,,\r\n"        // beyond the pole
                        "40.2,x,0,0,,,\r\n"       // no longitude
                        "\r\n"                    // blank: passed over quietly
                        "40.3,-3.3,0,abc,,,\r\n"  // no altitude, still a point
                        "garbage\r\n");
  ASSERT_EQ(o.result.status, OpenStatus::Converted);
  // The points at 40.1 and 40.3 remain. The three lines reported below are the one beyond the
  // pole, the one without a longitude and the garbage.
  EXPECT_EQ(o.result.tracks.points, 2u);
  // Skipped lines make one warning for the whole file and are not a failure.
  EXPECT_TRUE(o.ws.Failures.empty());
  ASSERT_EQ(o.ws.Warnings.size(), 1u);
  EXPECT_EQ(DescribeWarning(o.ws.Warnings[0]),
            "«" + o.folder.path() + "Ida.plt»: se han pasado por alto 3 líneas que no son " +
                "puntos de track válidos");
  EXPECT_TRUE(o.folder.Exists("Compe/Ida.trk"));
  EXPECT_EQ(o.ws.Tracks[0].Altitude(o.ws.Tracks[0].points[1]), "");
}

TEST(TrackReaders, AFileWithoutPointsWritesNothingAndSaysSo) {
  // Both files are called Nada.trk, although the first holds an OziExplorer track: the content
  // picks the output. In the second, latitude 95 lies beyond the pole, so its only point is
  // dropped.
  const std::pair<std::string, std::string> cases[] = {
      {kOziHead, "Compe/Nada.trk"},
      {"G  WGS 84\nU  1\nT  A 95\xBAN 3\xBAW 27-MAR-62 00:00:00 N 0\n", "Ozi/Nada.plt"}};
  for (const auto& [content, output] : cases) {
    TempFolder folder;
    const std::string path = folder.Write("Nada.trk", content);
    std::ostringstream out, err;
    // Having no points is not an error: the status is 0, the notice goes to err and the summary
    // with zero counts still goes to out.
    EXPECT_EQ(RunConvert({path}, out, err), 0);
    EXPECT_NE(err.str().find("no tiene ningún punto de track válido"), std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find("0 tracks, 0 segmentos, 0 puntos"), std::string::npos) << out.str();
    EXPECT_FALSE(folder.Exists(output));
  }
}

TEST(TrackReaders, ThePointTableShowsTrackPointAndTime) {
  Opened o;
  o.Open("Ida.plt", kOziHead + "40.1,-3.1,1,100,45078.2916667,,\r\n-40.2,3.2,1,-777,,,\r\n");
  // The rows look at the workspace's own tracks and do not keep a copy. That is why the last check
  // finds an empty cell without another Reload.
  TrackRows rows(o.ws.Tracks);
  rows.Reload();
  ASSERT_EQ(rows.RowCount(), 2u);
  // Cells are asked for by column, then row. Columns 1 to 6 are track, point, latitude, longitude,
  // time and altitude with its unit.
  const std::vector<std::string> first = {rows.Cell(1, 0), rows.Cell(2, 0), rows.Cell(3, 0),
                                          rows.Cell(4, 0), rows.Cell(5, 0), rows.Cell(6, 0)};
  EXPECT_EQ(first,
            (std::vector<std::string>{"1", "1", "40.1", "-3.1", "2023-06-01 07:00:00", "100 ft"}));
  EXPECT_EQ(rows.Cell(2, 1), "2");
  EXPECT_EQ(rows.Cell(5, 1), "");
  // Row 2 is one past the last, and it gives an empty text.
  EXPECT_EQ(rows.Cell(1, 2), "");
  EXPECT_EQ(rows.TrackOf(1), 0u);
  EXPECT_EQ(rows.TrackOf(2), 1u);  // past the end: the number of tracks
  // Both lines have 1 in their third field, and each such point begins a segment.
  EXPECT_EQ(o.result.tracks.segments, 2u);
  // The tables stay empty: the tracks take the point table's place.
  EXPECT_TRUE(o.ws.Points.IsEmpty());
  // The next file of another kind takes the tracks away.
  o.result = OpenWaypointFile(o.ws, o.folder.Write("p.wpt", "G  WGS 84\nU  1\n"));
  EXPECT_TRUE(o.ws.Tracks.empty());
  EXPECT_EQ(rows.Cell(1, 0), "");
}

TEST(TrackWriters, OneFilePerTrackWithPoints) {
  TempFolder folder;
  Workspace ws;
  InitTables(ws);
  ws.DatumText = "WGS 84";
  // The middle track is left without points.
  ws.Tracks.resize(3);
  ws.Tracks[0].AddPoint("1", "2", "", kNoTime, false);
  // Time 0 is a real time, midnight on 30 December 1899, and differs from the kNoTime of the first
  // track.
  ws.Tracks[2].AddPoint("-3", "-4", "5", 0, true);
  WriteCompeTracks(ws, {folder.path(), "Dos.plt"});
  // An empty altitude is written as -9999.0 and a missing time as 27-MAR-62 00:00:00, the mark the
  // reader takes for no time. The literal is split before E because E is a hex digit and would be
  // read as part of the escape.
  EXPECT_EQ(folder.Read("Compe/Dos.trk"),
            CrLf({"G  WGS 84", "U  1",
                  "T  A 1.000000\xBAN 2.000000\xBA"
                  "E 27-MAR-62 00:00:00 N -9999.0 0.0 0.0 0.0 0 -1000.0 -1.0 -1 -1.0 -1.0"}));
  // Signs turn into letters, so -3 is 3.000000 with S. The year 1899 is written with four digits,
  // which two could not tell from another century.
  EXPECT_EQ(folder.Read("Compe/Dos_T2.trk"),
            CrLf({"G  WGS 84", "U  1",
                  "T  A 3.000000\xBAS 4.000000\xBA"
                  "W 30-DEC-1899 00:00:00 N 5.0 0.0 0.0 0.0 0 -1000.0 -1.0 -1 -1.0 -1.0"}));
  // A source name without a three-letter extension gives nothing.
  WriteOziTracks(ws, {folder.path(), "Dos.gpx2"});
  EXPECT_FALSE(folder.Exists("Ozi"));
}

TEST(TrackBatch, TheFolderBatchTakesBothExtensions) {
  TempFolder folder;
  folder.Write("a.plt", kOziHead + "40.1,-3.1,1,100,,,\r\n");
  folder.Write("b.TRK", "G  WGS 84\nU  1\nT  A 40\xBAN 3\xBAW 27-MAR-62 00:00:00 N 0\n");
  folder.Write("c.wpt", "G  WGS 84\nU  1\n");
  std::ostringstream out, err;
  // none.plt does not exist. With --all the path only supplies the folder and the kind of file,
  // and for tracks that takes in .plt and .trk, in capitals too, but not .wpt.
  EXPECT_EQ(RunConvert({"--all", folder.path() + "none.plt"}, out, err), 0) << err.str();
  EXPECT_TRUE(folder.Exists("Compe/a.trk"));
  EXPECT_TRUE(folder.Exists("Ozi/b.plt"));
  EXPECT_FALSE(folder.Exists("Ozi/c.wpt"));
  EXPECT_NE(out.str().find("b.TRK: track de CompeGPS; escritos: " + folder.path() +
                           testing::Native("Ozi/b.plt") + "; 1 track, 1 segmento, 1 punto"),
            std::string::npos)
      << out.str();
  // --track for a name that ends otherwise; the extension alone is no proof.
  const std::string other = folder.Write("ruta.txt", kOziHead + "40.1,-3.1,1,100,,,\r\n");
  // Status 2 is for a name whose ending says nothing, and 1 below is for a file with a track's
  // ending whose content is no track. --track settles the first case only.
  EXPECT_EQ(RunConvert({other}, out, err), 2);
  EXPECT_EQ(RunConvert({"--track", other}, out, err), 0);
  EXPECT_EQ(RunConvert({folder.Write("x.plt", "OziExplorer Route File\nWGS 84\n")}, out, err), 1);
}

}  // namespace
}  // namespace vialtrex
