// What the two track formats share: numbers checked and converted as
// decimal text, so that no digit of the source is lost or invented.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/output.h"
#include "core/track.h"

namespace vialtrex {

// Room to reserve for the texts of a track file's points: some twenty bytes
// a line, never more than the file itself, so that a real track's store
// grows once at most and a file of empty lines reserves nothing much.
std::size_t TrackTextRoom(const Workspace& ws);

// What the user is told after a track file is read: the lines left out as
// no valid point, and a file without a single point, which writes nothing.
void ReportTrackWarnings(Workspace& ws, std::size_t skippedLines);

// A plain decimal number: an optional sign, digits, an optional point and
// more digits, at least one digit in all. Nothing else, not even blanks.
bool IsDecimal(std::string_view text);

// A latitude (limit 90) or longitude (limit 180) in decimal degrees:
// a decimal number no further from 0 than the limit. A leading "+" is
// dropped from `text`.
bool TakeCoordinate(std::string_view& text, int limit);

// An altitude text converted exactly: feet to metres (1 ft = 0.3048 m,
// so the metres have four decimals more than the feet), or metres to
// feet, which rarely ends, rounded to six decimals. Trailing zeros after
// the point are dropped. Decimals past the 15th significant digit or the
// 12th after the point are dropped. Empty when the text is no decimal
// number or its whole part has more than 15 digits.
std::string FeetToMetres(std::string_view feet);
std::string MetresToFeet(std::string_view metres);

// The same into `out`, which has room for kAltitudeRoom bytes; the size of
// the text, 0 when the conversion gives none. For writers that convert a
// million altitudes and keep none of them.
constexpr std::size_t kAltitudeRoom = 48;
std::size_t FeetToMetres(std::string_view feet, char* out);
std::size_t MetresToFeet(std::string_view metres, char* out);

// A track point's altitude in metres, the unit of GPX and KML: as the
// track holds it, or converted from feet into `room` (kAltitudeRoom
// bytes); empty when it has none.
std::string_view AltitudeMetres(const Track& track, const TrackPoint& point, char* room);

// A coordinate's digits, given without sign, with at least six decimals:
// zeros are added, none is ever taken away.
void AppendDegrees(LineSink& sink, std::string_view digits);

// Three-letter English month names as the track formats write them, and
// their number (1 to 12; 0 when the text is none of them, in any case).
std::string_view MonthName(int month);
int MonthNumber(std::string_view name);

// Two decimal digits of `value` (0 to 99) at `at`.
void PutTwoDigits(char* at, int value);

}  // namespace vialtrex
