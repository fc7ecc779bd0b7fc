// The pieces every XML document writer (GPX, KML) writes alike: text from
// the Windows-1252 cells as escaped UTF-8, times as xsd:dateTime, and
// positions moved onto WGS 84.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/output.h"
#include "core/track.h"
#include "core/workspace.h"
#include "formats/datum_shift.h"

namespace vialtrex {

// Whether the workspace holds a point or a track point: a document of
// neither is not written.
bool HoldsAnyPoint(const Workspace& ws);

// Whether a row of the point table is a waypoint rather than a route point.
bool IsWaypointRow(const Table& points, int row);

// Windows-1252 text as XML character data in UTF-8, trimmed. Control
// characters, which XML 1.0 does not allow, become blanks.
void AppendXmlText(LineSink& sink, std::string_view text, std::string& scratch);

// <tag>text</tag>, nothing when the text is blank.
void AppendXmlElement(LineSink& sink, std::string_view tag, std::string_view text,
                      std::string& scratch);

// "2023-06-01T07:00:00Z"; false, and nothing written, for kNoTime or a
// year outside 0 to 9999.
bool AppendXmlTime(LineSink& sink, TrackTime time);

// A position as decimal degrees on WGS 84: the cells' texts when they are
// on it already, else moved onto it and written to seven decimals (a
// centimetre; the shifts themselves are good to metres). The texts may
// point into the object, which is therefore not copied.
class WgsPosition {
 public:
  WgsPosition() = default;
  WgsPosition(const WgsPosition&) = delete;
  WgsPosition& operator=(const WgsPosition&) = delete;

  // False when the cells hold no decimal degrees within range.
  bool Set(std::string_view latitude, std::string_view longitude,
           const std::optional<WgsShift>& shift);
  std::string_view latitude, longitude;

 private:
  char text_[2][32];
};

}  // namespace vialtrex
