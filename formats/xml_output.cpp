/*
 * Turns workspace values into pieces of XML: text is trimmed, brought to UTF-8 and escaped on its
 * way into the sink, times are set into a fixed pattern, and positions are checked for range
 * before any shift is applied. The caller lends the scratch string, so its memory can serve many
 * calls.
 */
#include "formats/xml_output.h"

#include <charconv>

#include "core/text.h"
#include "formats/track_values.h"
#include "formats/windows1252.h"

namespace vialtrex {

bool HoldsAnyPoint(const Workspace& ws) {
  for (const Track& track : ws.Tracks) {
    if (!track.points.empty()) return true;
  }
  return !ws.Points.IsEmpty();
}

bool IsWaypointRow(const Table& points, int row) { return Trim(points.Cell(1, row)) == "W"; }

// The scratch string is emptied first, so the text must not point into it.
void AppendXmlText(LineSink& sink, std::string_view text, std::string& scratch) {
  scratch.clear();
  AppendWindows1252AsUtf8(scratch, Trim(text));
  for (const char c : scratch) {
    switch (c) {
      case '&':
        sink.Append("&amp;");
        break;
      case '<':
        sink.Append("&lt;");
        break;
      case '>':
        sink.Append("&gt;");
        break;
      case '"':
        sink.Append("&quot;");
        break;
      default:
        // The cast matters where char is signed: the bytes of "é", C3 A9, would otherwise count as
        // negative and turn into blanks.
        sink.Append(1, static_cast<unsigned char>(c) < 32 ? ' ' : c);
    }
  }
}

void AppendXmlElement(LineSink& sink, std::string_view tag, std::string_view text,
                      std::string& scratch) {
  // The tag goes out unescaped, so it must already be a valid name.
  if (Trim(text).empty()) return;
  sink.Append("<");
  sink.Append(tag);
  sink.Append(">");
  AppendXmlText(sink, text, scratch);
  sink.Append("</");
  sink.Append(tag);
  sink.Append(">");
}

bool AppendXmlTime(LineSink& sink, TrackTime time) {
  if (time == kNoTime) return false;
  const CivilTime c = ToCivil(time);
  if (c.year < 0 || c.year > 9999) return false;
  // Exactly 20 characters with no terminating zero, so the size of the array is the length of the
  // text.
  char text[20] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0, 'T', 0, 0, ':', 0, 0, ':', 0, 0, 'Z'};
  PutTwoDigits(text, c.year / 100);
  PutTwoDigits(text + 2, c.year % 100);
  PutTwoDigits(text + 5, c.month);
  PutTwoDigits(text + 8, c.day);
  PutTwoDigits(text + 11, c.hour);
  PutTwoDigits(text + 14, c.minute);
  PutTwoDigits(text + 17, c.second);
  sink.Append(std::string_view(text, sizeof text));
  return true;
}

namespace {

double NumberOf(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

// The resulting views point into the caller's cells when nothing is shifted, else into text_,
// where the next shifted call overwrites them. On false both keep their earlier values.
bool WgsPosition::Set(std::string_view lat, std::string_view lon,
                      const std::optional<WgsShift>& shift) {
  lat = Trim(lat);
  lon = Trim(lon);
  if (!TakeCoordinate(lat, 90) || !TakeCoordinate(lon, 180)) return false;
  if (!shift || shift->IsIdentity()) {
    latitude = lat;
    longitude = lon;
    return true;
  }
  const Degrees moved = shift->ToWgs84(NumberOf(lat), NumberOf(lon));
  // to_chars writes a point whatever the locale and adds no terminating zero, so the length comes
  // from the end pointer.
  const auto latitudeEnd = std::to_chars(text_[0], text_[0] + sizeof text_[0], moved.latitude,
                                         std::chars_format::fixed, 7);
  const auto longitudeEnd = std::to_chars(text_[1], text_[1] + sizeof text_[1], moved.longitude,
                                          std::chars_format::fixed, 7);
  latitude = std::string_view(text_[0], static_cast<std::size_t>(latitudeEnd.ptr - text_[0]));
  longitude = std::string_view(text_[1], static_cast<std::size_t>(longitudeEnd.ptr - text_[1]));
  return true;
}

}  // namespace vialtrex
