// CompeGPS track file (.trk): a datum line ("G"), the coordinate system
// ("U  1": degrees), the track's colour and line width ("C  red green blue
// width"), then one "T" line per point: "A", latitude and longitude each
// with degree mark and hemisphere letter, date, time, "N" where a new
// segment starts ("s" elsewhere), altitude in metres and fields this
// converter does not use. A "t" line after the first point names the track.
#include "formats/compe_track.h"

#include <array>
#include <charconv>
#include <optional>

#include "core/output.h"
#include "core/text.h"
#include "formats/compe_point.h"
#include "formats/track_values.h"
#include "formats/utm.h"

namespace vialtrex {

namespace {

// What CompeGPS writes for an unknown altitude; anything this low is none.
constexpr std::string_view kNoAltitude = "-9999.0";
constexpr int kNoAltitudeMetres = 9999;
constexpr int kDefaultWidth = 2;
// The track-info line as GPSBabel and CompeGPS write it, around the name.
constexpr std::string_view kTrackInfoStart = "t 4294967295|";
constexpr std::string_view kTrackInfoEnd = "|-1|-1";
// The fields after the altitude, which this converter does not carry.
constexpr std::string_view kPointTail = " 0.0 0.0 0.0 0 -1000.0 -1.0 -1 -1.0 -1.0";

template <std::size_t N>
std::size_t SplitBlanks(std::string_view line, std::array<std::string_view, N>& tokens) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (count < N) {
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && static_cast<unsigned char>(line[i]) > 32) ++i;
    tokens[count++] = line.substr(start, i - start);
  }
  return count;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// "40.85ºN" into "40.85", "-3.9ºW" never: the letter carries the sign.
// `signedText` has room for a sign and the token.
bool TakeHemisphereCoordinate(std::string_view token, char positive, char negative, int limit,
                              char* signedText, std::string_view& value) {
  const std::size_t mark = token.find(kDegree);
  if (mark == std::string_view::npos || mark + 2 != token.size()) return false;
  const char letter = token[mark + 1];
  std::string_view digits = token.substr(0, mark);
  if (letter != positive && letter != negative) return false;
  if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
  // No position needs more digits than a line of the width holds.
  if (digits.size() > kLineWidth) return false;
  if (!TakeCoordinate(digits, limit)) return false;
  std::size_t size = 0;
  if (letter == negative) signedText[size++] = '-';
  size += digits.copy(signedText + size, digits.size());
  value = std::string_view(signedText, size);
  return true;
}

bool IsNoAltitude(std::string_view metres) {
  if (metres.empty() || metres[0] != '-') return false;
  int whole = 0;
  for (std::size_t i = 1; i < metres.size() && metres[i] != '.'; ++i) {
    whole = whole * 10 + (metres[i] - '0');
    if (whole >= kNoAltitudeMetres) return true;
  }
  return false;
}

// Degrees without sign, with the hemisphere letter after the mark.
void AppendCoordinate(LineSink& sink, std::string_view value, char positive, char negative) {
  const bool south = !value.empty() && value[0] == '-';
  AppendDegrees(sink, south ? value.substr(1) : value);
  sink.Append(kDegree);
  sink.Append(1, south ? negative : positive);
}

}  // namespace

void AppendTime(LineSink& sink, TrackTime time) {
  if (time == kNoTime) {
    sink.Append("27-MAR-62 00:00:00");
    return;
  }
  const CivilTime c = ToCivil(time);
  char text[18] = {0, 0, '-', 0, 0, 0, '-', 0, 0, ' ', 0, 0, ':', 0, 0, ':', 0, 0};
  PutTwoDigits(text, c.day);
  MonthName(c.month).copy(text + 3, 3);
  PutTwoDigits(text + 7, c.year % 100);
  PutTwoDigits(text + 10, c.hour);
  PutTwoDigits(text + 13, c.minute);
  PutTwoDigits(text + 16, c.second);
  if (c.year >= 1970 && c.year <= 2069) {
    sink.Append(std::string_view(text, sizeof text));
    return;
  }
  // Two digits are read as 1970 to 2069, here and by other programs; any
  // other year is written whole, which the readers take as it stands.
  sink.Append(std::string_view(text, 7));
  if (c.year >= 0 && c.year <= 9999) {
    PutTwoDigits(text + 7, c.year / 100 % 100);
    sink.Append(std::string_view(text + 7, 2));
    PutTwoDigits(text + 7, c.year % 100);
  }
  sink.Append(std::string_view(text + 7, sizeof text - 7));
}

TrackTime ParseCompeTime(std::string_view date, std::string_view time) {
  // The fixed date every point of the other CompeGPS writers carries, and
  // GPSBabel's for a point without time.
  if ((date == "27-MAR-62" || date == "01-JAN-70") && time.substr(0, 8) == "00:00:00") {
    return kNoTime;
  }
  if (date.size() < 9 || date[2] != '-' || date[6] != '-') return kNoTime;
  CivilTime c{};
  if (!ParseNumber(date.substr(0, 2), c.day)) return kNoTime;
  c.month = MonthNumber(date.substr(3, 3));
  const std::string_view year = date.substr(7);
  if (!ParseNumber(year, c.year) || (year.size() != 2 && year.size() != 4)) return kNoTime;
  // Two digits: the years a GPS may have recorded, 1970 to 2069.
  if (year.size() == 2) c.year += c.year < 70 ? 2000 : 1900;
  if (time.size() < 8 || time[2] != ':' || time[5] != ':') return kNoTime;
  if (time.size() > 8 && time[8] != '.') return kNoTime;
  if (!ParseNumber(time.substr(0, 2), c.hour) || !ParseNumber(time.substr(3, 2), c.minute) ||
      !ParseNumber(time.substr(6, 2), c.second)) {
    return kNoTime;
  }
  return FromCivil(c);
}

bool IsCompeTrack(std::string_view first, std::string_view second) {
  return Piece(Trim(first), 1, 1) == "G" && Piece(Trim(second), 1, 1) == "U";
}

void ReadCompeTrack(Workspace& ws) {
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.Tracks.clear();
  Track& track = ws.Tracks.emplace_back();
  track.altitudeUnit = Track::AltitudeUnit::Metres;
  track.points.reserve(ws.FileLines.size());
  track.text.reserve(TrackTextRoom(ws));

  std::size_t skipped = 0;
  bool named = false;
  // In a UTM file ("U  0") the points give a zone, an easting and a
  // northing in place of "A" and the degrees.
  std::optional<Ellipsoid> grid;
  LineBuffer buffer;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    const std::string_view line = Trim(ws.FileLines[i]);
    if (i == 0) {
      // As in the other CompeGPS readers: the datum at a fixed place after
      // "G" and two blanks.
      ws.DatumText = Piece(buffer.Fix(line), 4, 197);
      continue;
    }
    if (i == 1) {
      if (IsUtmLine(line)) grid = EllipsoidOfDatum(ws.DatumText);
      continue;
    }
    if (line.empty()) continue;
    if (line[0] == 'C') {
      std::array<std::string_view, 5> token;
      if (SplitBlanks(line, token) < 4) continue;
      int rgb[3];
      bool valid = true;
      for (int c = 0; c < 3; ++c) {
        valid = valid && ParseNumber(token[static_cast<std::size_t>(c) + 1], rgb[c]) &&
                rgb[c] >= 0 && rgb[c] <= 255;
      }
      if (valid) {
        track.hasColour = true;
        track.colour = static_cast<std::uint32_t>(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
      }
      int width = 0;
      if (ParseNumber(token[4], width) && width > 0 && width < 100) track.width = width;
    } else if (line[0] == 't' && !named) {
      const std::size_t bar = line.find('|');
      if (bar == std::string_view::npos) continue;
      const std::string_view rest = line.substr(bar + 1);
      track.name = Trim(rest.substr(0, rest.find('|')));
      named = true;
    } else if (line[0] == 'T') {
      // T, A, latitude, longitude, date, time, segment letter, altitude;
      // in UTM, T, zone, easting, northing, and the rest alike.
      std::array<std::string_view, 8> token;
      const std::size_t count = SplitBlanks(line, token);
      char latitudeText[kLineWidth + 1];
      char longitudeText[kLineWidth + 1];
      std::string latitudeUtm, longitudeUtm;
      std::string_view latitude, longitude;
      bool valid = count >= 4 && token[0] == "T";
      if (valid && token[1] == "A") {
        valid = TakeHemisphereCoordinate(token[2], 'N', 'S', 90, latitudeText, latitude) &&
                TakeHemisphereCoordinate(token[3], 'E', 'W', 180, longitudeText, longitude);
      } else if (valid && grid) {
        const std::optional<UtmPosition> position = ParseUtm(token[1], token[2], token[3]);
        valid = position.has_value();
        if (valid) {
          const Degrees degrees = UtmToDegrees(*position, *grid);
          latitudeUtm = DegreesText(degrees.latitude);
          longitudeUtm = DegreesText(degrees.longitude);
          latitude = latitudeUtm;
          longitude = longitudeUtm;
          valid = TakeCoordinate(latitude, 90) && TakeCoordinate(longitude, 180);
        }
      } else {
        valid = false;
      }
      if (!valid) {
        ++skipped;
        continue;
      }
      // Some writers leave the segment letter out.
      const bool letter = token[6].size() == 1 && !IsDecimal(token[6]);
      std::string_view altitude = letter ? token[7] : token[6];
      if (!IsDecimal(altitude) || IsNoAltitude(altitude)) altitude = {};
      track.AddPoint(latitude, longitude, altitude, ParseCompeTime(token[4], token[5]),
                     letter && token[6] == "N");
    }
  }
  ReportTrackWarnings(ws, skipped);
}

void WriteCompeTracks(Workspace& ws, const PathParts& source) {
  const std::string datum(Trim(ws.DatumText));
  WriteTrackOutputs(ws, source, "Compe", ".trk", [&](const Track& track, LineSink& sink) {
    sink.Line("G  ", datum);
    sink.Line("U  1");
    if (track.hasColour) {
      sink.Line("C  ", DecimalText(track.colour & 0xFF), " ", DecimalText(track.colour >> 8 & 0xFF),
                " ", DecimalText(track.colour >> 16 & 0xFF), " ",
                DecimalText(track.width > 0 ? track.width : kDefaultWidth), " -1.000000");
    }
    const bool metres = track.altitudeUnit == Track::AltitudeUnit::Metres;
    char converted[kAltitudeRoom];
    bool first = true;
    for (const TrackPoint& point : track.points) {
      sink.Append("T  A ");
      AppendCoordinate(sink, track.Latitude(point), 'N', 'S');
      sink.Append(1, ' ');
      AppendCoordinate(sink, track.Longitude(point), 'E', 'W');
      sink.Append(1, ' ');
      AppendTime(sink, point.time);
      sink.Append(point.newSegment ? " N " : " s ");
      std::string_view altitude = track.Altitude(point);
      if (!altitude.empty() && !metres) {
        altitude = std::string_view(converted, FeetToMetres(altitude, converted));
      }
      if (altitude.empty()) {
        sink.Append(kNoAltitude);
      } else {
        sink.Append(altitude);
        // Whole metres still look like the format's other numbers.
        if (altitude.find('.') == std::string_view::npos) sink.Append(".0");
      }
      sink.Append(kPointTail);
      sink.EndLine();
      // The name, which a "|" would cut short.
      if (first && !track.name.empty()) {
        std::string name = track.name;
        for (char& c : name) c = c == '|' ? ' ' : c;
        sink.Line(kTrackInfoStart, name, kTrackInfoEnd);
      }
      first = false;
    }
  });
}

}  // namespace vialtrex
