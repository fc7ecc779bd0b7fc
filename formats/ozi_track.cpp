// OziExplorer track file (.plt): four header lines (version, datum, the
// reminder that altitudes are in feet, a reserved line), the track line
// (always 0, line width, colour, description, then drawing settings), the
// point count, and one line per point: latitude, longitude, the
// new-segment flag, altitude in feet (-777: none), the date as days since
// 30 December 1899, and the date and time as texts.
#include "formats/ozi_track.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/output.h"
#include "core/speed/field_cutter.h"
#include "core/text.h"
#include "formats/track_values.h"

namespace vialtrex {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// 31 December 9999, the last day a date text can show.
constexpr std::int64_t kLastDay = 2958465;
constexpr std::string_view kNoAltitude = "-777";
constexpr int kDefaultWidth = 2;
constexpr std::uint32_t kDefaultColour = 255;  // red

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -777, -777.0, -777.00...: the format's altitude for none.
bool IsNoAltitude(std::string_view text) {
  if (text.substr(0, kNoAltitude.size()) != kNoAltitude) return false;
  std::string_view rest = text.substr(kNoAltitude.size());
  if (rest.empty()) return true;
  if (rest[0] != '.') return false;
  for (const char c : rest.substr(1)) {
    if (c != '0') return false;
  }
  return true;
}

// Any number but zero breaks the line; GPSBabel and others write 1, some
// loggers -1.
bool IsBreak(std::string_view code) {
  if (!IsDecimal(code)) return false;
  for (const char c : code) {
    if (IsDigit(c) && c != '0') return true;
  }
  return false;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The days field: whole days and a fraction of up to twelve digits, as
// integers, so that no rounding of a binary fraction moves a second.
void AppendDays(LineSink& sink, TrackTime time) {
  std::int64_t day = time / kSecondsPerDay;
  std::int64_t seconds = time % kSecondsPerDay;
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --day;
  }
  const std::int64_t fraction = (seconds * 10000000 + kSecondsPerDay / 2) / kSecondsPerDay;
  sink.Append(DecimalText(day));
  char digits[8] = {'.'};
  for (int i = 7, rest = static_cast<int>(fraction); i >= 1; --i, rest /= 10) {
    digits[i] = static_cast<char>('0' + rest % 10);
  }
  sink.Append(std::string_view(digits, 8));
}

// "01-Jun-23" and "07:00:00": for readers of the texts only, as
// OziExplorer itself takes the date from the days field.
void AppendDateTexts(LineSink& sink, TrackTime time) {
  const CivilTime c = ToCivil(time);
  char date[9] = {0, 0, '-', 0, 0, 0, '-', 0, 0};
  PutTwoDigits(date, c.day);
  const std::string_view month = MonthName(c.month);
  date[3] = month[0];
  date[4] = static_cast<char>(month[1] - 'A' + 'a');
  date[5] = static_cast<char>(month[2] - 'A' + 'a');
  PutTwoDigits(date + 7, c.year % 100);
  char clock[8] = {0, 0, ':', 0, 0, ':', 0, 0};
  PutTwoDigits(clock, c.hour);
  PutTwoDigits(clock + 3, c.minute);
  PutTwoDigits(clock + 6, c.second);
  sink.Append(std::string_view(date, sizeof date));
  sink.Append(1, ',');
  sink.Append(std::string_view(clock, sizeof clock));
}

TrackTime ParseOziDays(std::string_view text) {
  if (!IsDecimal(text)) return kNoTime;
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  std::int64_t day = 0;
  const std::string_view whole = text.substr(0, point);
  if (!whole.empty() && (whole.size() > 7 || !ParseNumber(whole, day))) return kNoTime;
  if (day > kLastDay) return kNoTime;
  std::int64_t fraction = 0;
  std::int64_t scale = 1;
  if (point != std::string_view::npos) {
    for (const char c : text.substr(point + 1, 12)) {
      fraction = fraction * 10 + (c - '0');
      scale *= 10;
    }
  }
  if (day == 0 && fraction == 0) return kNoTime;
  const std::int64_t seconds = (fraction * kSecondsPerDay + scale / 2) / scale;
  return (negative ? -day : day) * kSecondsPerDay + seconds;
}

bool IsOziTrack(std::string_view first, std::string_view) {
  return Contains(first, "OziExplorer Track Point File");
}

namespace {

bool StartsWithWords(std::string_view line, std::string_view words) {
  line = Trim(line);
  if (line.size() < words.size()) return false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != words[i]) return false;
  }
  return true;
}

bool IsWholeNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

bool HasOziTrackLayout(std::span<const std::string_view> lines) {
  if (lines.size() < 6 || Trim(lines[1]).empty()) return false;
  if (!StartsWithWords(lines[2], "altitude is in") || !StartsWithWords(lines[3], "reserved")) {
    return false;
  }
  // The track line: a number, then at least the width, the colour and the
  // description.
  std::array<std::string_view, 4> field;
  const std::string_view track = lines[4].substr(0, kLineWidth);
  if (std::count(track.begin(), track.end(), ',') < 3) return false;
  CutFields(track, field.data(), field.size());
  return IsWholeNumber(field[0]) && IsWholeNumber(lines[5].substr(0, kLineWidth));
}

void ReadOziTrack(Workspace& ws) {
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.Tracks.clear();
  Track& track = ws.Tracks.emplace_back();
  track.altitudeUnit = Track::AltitudeUnit::Feet;
  track.points.reserve(ws.FileLines.size());
  track.text.reserve(TrackTextRoom(ws));

  std::size_t skipped = 0;
  LineBuffer buffer;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    const std::string_view raw = ws.FileLines[i];
    if (i == 0) {
      ws.VersionText = Trim(buffer.Fix(raw));
    } else if (i == 1) {
      ws.DatumText = Trim(buffer.Fix(raw));
    } else if (i == 4) {
      std::array<std::string_view, 4> field;
      CutFields(raw, field.data(), field.size());
      int width = 0;
      if (ParseNumber(Trim(field[1]), width) && width > 0 && width < 100) track.width = width;
      std::uint32_t colour = 0;
      if (ParseNumber(Trim(field[2]), colour) && colour <= 0xFFFFFF) {
        track.hasColour = true;
        track.colour = colour;
      }
      track.name = Trim(field[3]);
    } else if (i >= 5) {
      // The point count, which the format says nobody uses; blank lines
      // say nothing either.
      if ((i == 5 && raw.find(',') == std::string_view::npos) || Trim(raw).empty()) continue;
      std::array<std::string_view, 5> field;
      CutFields(raw, field.data(), field.size());
      std::string_view latitude = Trim(field[0]);
      std::string_view longitude = Trim(field[1]);
      if (!TakeCoordinate(latitude, 90) || !TakeCoordinate(longitude, 180)) {
        ++skipped;
        continue;
      }
      std::string_view altitude = Trim(field[3]);
      if (!IsDecimal(altitude) || IsNoAltitude(altitude)) altitude = {};
      track.AddPoint(latitude, longitude, altitude, ParseOziDays(Trim(field[4])),
                     IsBreak(Trim(field[2])));
    }
  }
  ReportTrackWarnings(ws, skipped);
}

void WriteOziTracks(Workspace& ws, const PathParts& source) {
  const std::string datum(Trim(ws.DatumText));
  WriteTrackOutputs(ws, source, "Ozi", ".plt", [&](const Track& track, LineSink& sink) {
    sink.Line("OziExplorer Track Point File Version 2.1");
    sink.Line(datum);
    sink.Line("Altitude is in Feet");
    sink.Line("Reserved 3");
    // The description may hold no comma: each would start a field.
    std::string name = track.name;
    for (char& c : name) c = c == ',' ? ' ' : c;
    sink.Line("0,", DecimalText(track.width > 0 ? track.width : kDefaultWidth), ",",
              DecimalText(track.hasColour ? track.colour : kDefaultColour), ",", name,
              ",0,0,2,8421376");
    sink.Line(DecimalText(static_cast<long long>(track.points.size())));
    const bool feet = track.altitudeUnit == Track::AltitudeUnit::Feet;
    char converted[kAltitudeRoom];
    for (const TrackPoint& point : track.points) {
      AppendDegrees(sink, track.Latitude(point));
      sink.Append(1, ',');
      AppendDegrees(sink, track.Longitude(point));
      sink.Append(point.newSegment ? ",1," : ",0,");
      const std::string_view altitude = track.Altitude(point);
      if (altitude.empty()) {
        sink.Append(kNoAltitude);
      } else if (feet) {
        sink.Append(altitude);
      } else {
        const std::size_t size = MetresToFeet(altitude, converted);
        sink.Append(size == 0 ? kNoAltitude : std::string_view(converted, size));
      }
      sink.Append(1, ',');
      if (point.time == kNoTime) {
        sink.Append(",,");
      } else {
        AppendDays(sink, point.time);
        sink.Append(1, ',');
        AppendDateTexts(sink, point.time);
      }
      sink.EndLine();
    }
  });
}

}  // namespace vialtrex
