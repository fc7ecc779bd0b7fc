#include "formats/compe_point.h"

#include <array>
#include <charconv>
#include <string>

#include "core/text.h"
#include "formats/compe_track.h"
#include "formats/coordinates.h"
#include "formats/point_values.h"
#include "formats/track_values.h"

namespace vialtrex {

namespace {

// The hemisphere letter after the degree mark carries the sign; the text
// is taken from its start up to the first mark.
void TakeCoordinateByMark(std::string_view& rest, char negativeLetter, std::string& value) {
  const long mark = static_cast<long>(Position(kDegree, rest));
  const bool negative = Piece(rest, mark + 1, 1) == std::string_view(&negativeLetter, 1);
  const std::string_view digits = Trim(Piece(rest, 1, mark - 1));
  value.clear();
  if (negative) value += '-';
  value += digits;
  rest = Piece(rest, mark + 3, static_cast<long>(rest.size()));
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The degree mark as it reaches us: the byte itself, U+FFFD or "?" where
// some program lost it, or nothing at all ("46.3N").
std::size_t DegreeMarkSize(std::string_view text) {
  if (text.starts_with(kDegree) || text.starts_with("?")) return 1;
  if (text.starts_with("\xEF\xBF\xBD")) return 3;
  return 0;
}

// One coordinate at the start of `text` after any blanks: unsigned
// decimal degrees, the mark, then `positive` or `negative`, then a blank
// or the end. Signed into `value`; `text` is left after it.
bool TakeMarkedCoordinate(std::string_view& text, char positive, char negative, int limit,
                          std::string& value) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  const std::size_t begin = at;
  while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) ++at;
  std::string_view digits = text.substr(begin, at - begin);
  if (!TakeCoordinate(digits, limit)) return false;
  at += DegreeMarkSize(text.substr(at));
  if (at >= text.size() || (text[at] != positive && text[at] != negative)) return false;
  const bool negativeSide = text[at] == negative;
  ++at;
  if (at < text.size() && !IsBlank(text[at])) return false;
  value.clear();
  if (negativeSide) value += '-';
  value += digits;
  text.remove_prefix(at);
  return true;
}

std::string_view NextWord(std::string_view& text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  const std::size_t begin = at;
  while (at < text.size() && !IsBlank(text[at])) ++at;
  const std::string_view word = text.substr(begin, at - begin);
  text.remove_prefix(at);
  return word;
}

// What follows the longitude: date, time, altitude in metres and the
// comment. The date and altitude every writer puts into a point without
// them ("27-MAR-62 00:00:00 0.000000", -9999) are none.
struct PointTail {
  TrackTime time = kNoTime;
  std::string_view altitude;
  std::string_view comment;
};

PointTail ReadTail(std::string_view rest) {
  PointTail tail;
  const std::string_view date = NextWord(rest);
  const std::string_view time = NextWord(rest);
  std::string_view altitude = NextWord(rest);
  if (date.size() < 9 || date[2] != '-' || time.size() < 8 || time[2] != ':' ||
      !IsDecimal(altitude)) {
    return tail;
  }
  tail.time = ParseCompeTime(date, time);
  const bool fixedDate = date == "27-MAR-62" && time == "00:00:00";
  double metres = 0;
  const std::size_t sign = altitude[0] == '+' ? 1 : 0;
  std::from_chars(altitude.data() + sign, altitude.data() + altitude.size(), metres);
  if (metres <= -9999 || (fixedDate && metres == 0)) altitude = {};
  if (!altitude.empty() && altitude[0] == '+') altitude.remove_prefix(1);
  tail.altitude = altitude;
  tail.comment = Trim(rest);
  return tail;
}

// "W  name A 40.1ºN 3.2ºW 01-JUN-23 07:00:00 812.0 comment", with one or
// more blanks after the "W" and any mark the coordinates come with. The
// name ends at the first " A " that coordinates follow, so that a name
// holding " A " ("A Coruña") is read whole.
// The place of the " A " that two coordinates follow, which are taken into
// `latitude` and `longitude`, and `rest` is left after them; npos if none.
std::size_t FindCoordinates(std::string_view line, std::string& latitude, std::string& longitude,
                            std::string_view& rest) {
  for (std::size_t a = line.find(" A ", 0); a != std::string_view::npos;
       a = line.find(" A ", a + 1)) {
    rest = line.substr(a + 3);
    if (TakeMarkedCoordinate(rest, 'N', 'S', 90, latitude) &&
        TakeMarkedCoordinate(rest, 'E', 'W', 180, longitude)) {
      return a;
    }
  }
  return std::string_view::npos;
}

// "W  ACONCA 19H 405124 6386692 27-MAR-62 ...": the name runs from after
// the "W" up to the first zone that an easting and a northing follow, so
// that a name with blanks in it is read whole.
bool ReadUtmPointLine(Workspace& ws, std::string_view line, std::string_view route, int row,
                      const Ellipsoid& ellipsoid) {
  std::array<std::string_view, 24> words;
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size() && count < words.size();) {
    while (at < line.size() && static_cast<unsigned char>(line[at]) <= 32) ++at;
    std::size_t end = at;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
    if (end > at) words[count++] = line.substr(at, end - at);
    at = end;
  }
  for (std::size_t i = 1; i + 2 < count; ++i) {
    const std::optional<UtmPosition> position = ParseUtm(words[i], words[i + 1], words[i + 2]);
    if (!position) continue;
    const std::size_t nameBegin = static_cast<std::size_t>(words[0].end() - line.begin());
    const std::size_t nameEnd = static_cast<std::size_t>(words[i].begin() - line.begin());
    std::string name(Trim(line.substr(nameBegin, nameEnd - nameBegin)));
    for (char& c : name) c = c == '_' ? ' ' : c;
    const Degrees degrees = UtmToDegrees(*position, ellipsoid);
    ws.Points.GrowFor(row);
    ws.Points.SetCells(1, row,
                       {route, DecimalText(row), name, DegreesText(degrees.latitude),
                        DegreesText(degrees.longitude)});
    // After the northing the line goes on as one in degrees does after the
    // longitude: date, time, altitude and comment.
    const PointTail tail =
        ReadTail(line.substr(static_cast<std::size_t>(words[i + 2].end() - line.begin())));
    if (!tail.comment.empty()) ws.Points.SetCell(6, row, tail.comment);
    SetPointExtra(ws, row, tail.altitude, tail.time);
    return true;
  }
  return false;
}

bool ReadMarkedPointLine(Workspace& ws, std::string_view line, std::string_view route, int row) {
  static thread_local std::string name, latitude, longitude;
  std::size_t nameBegin = 1;
  while (nameBegin < line.size() && IsBlank(line[nameBegin])) ++nameBegin;
  std::string_view rest;
  const std::size_t a = FindCoordinates(line, latitude, longitude, rest);
  if (a != std::string_view::npos) {
    const std::string_view rawName =
        a > nameBegin ? Trim(line.substr(nameBegin, a - nameBegin)) : std::string_view();
    name.assign(rawName);
    for (char& c : name) c = c == '_' ? ' ' : c;
    const PointTail tail = ReadTail(rest);
    ws.Points.GrowFor(row);
    ws.Points.SetCells(1, row, {route, DecimalText(row), name, latitude, longitude});
    // A line without comment leaves the column as it was, as it always did.
    if (!tail.comment.empty()) ws.Points.SetCell(6, row, tail.comment);
    SetPointExtra(ws, row, tail.altitude, tail.time);
    return true;
  }
  return false;
}

}  // namespace

bool IsCompePointLine(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line[0] != 'W') return false;
  std::string latitude, longitude;
  std::string_view rest;
  return FindCoordinates(line, latitude, longitude, rest) != std::string_view::npos;
}

void ReadCompePointLine(Workspace& ws, std::string_view line, std::string_view route, int row,
                        const Ellipsoid* grid) {
  if (grid != nullptr && ReadUtmPointLine(ws, line, route, row, *grid)) return;
  if (ReadMarkedPointLine(ws, line, route, row)) return;

  // Anything else by fixed places, as far as it goes.
  static thread_local std::string name, latitude, longitude;
  const long a = static_cast<long>(Position(" A ", line));
  const std::string_view rawName = Trim(Piece(line, 4, a - 4));
  name.assign(rawName);
  for (char& c : name) c = c == '_' ? ' ' : c;
  std::string_view rest = Piece(line, a + 3, static_cast<long>(line.size()));
  TakeCoordinateByMark(rest, 'S', latitude);
  TakeCoordinateByMark(rest, 'W', longitude);
  CheckCoordinates(ws, latitude, longitude);

  ws.Points.GrowFor(row);
  ws.Points.SetCells(1, row, {route, DecimalText(row), name, latitude, longitude});
}

bool IsUtmLine(std::string_view second) {
  if (second.empty() || second[0] != 'U') return false;
  const std::string_view rest = Trim(second.substr(1));
  return !rest.empty() && rest[0] == '0' &&
         (rest.size() == 1 || static_cast<unsigned char>(rest[1]) <= 32);
}

std::string_view CompeDatum(std::string_view line) {
  if (Piece(line, 2, 2) == "  ") return Piece(line, 4, 197);
  std::size_t at = 1;
  while (at < line.size() && IsBlank(line[at])) ++at;
  return line.substr(at, 197);
}

std::string UnsupportedUtmDatum(std::string_view first, std::string_view second) {
  if (!IsUtmLine(Trim(second))) return {};
  const std::string line = FixWidth(Trim(first));
  const std::string_view datum = Trim(CompeDatum(line));
  if (EllipsoidOfDatum(datum)) return {};
  return std::string(datum);
}

void AppendDateTimeAltitude(LineSink& sink, const Workspace& ws, int row) {
  const PointExtra* extra = ExtraOf(ws, row);
  if (extra == nullptr) {
    sink.Append(kFixedDateTimeAltitude);
    return;
  }
  AppendTime(sink, extra->time);
  sink.Append(1, ' ');
  if (extra->altitude.empty()) {
    // A GPX point without altitude has always been written as CompeGPS
    // writes an unknown one; a point of the text formats keeps the fixed
    // number.
    sink.Append(ws.ExtrasFromGpx ? std::string_view("-9999.0") : std::string_view("0.000000"));
  } else {
    sink.Append(extra->altitude);
    if (extra->altitude.find('.') == std::string::npos) sink.Append(".0");
  }
}

}  // namespace vialtrex
