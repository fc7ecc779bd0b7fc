// Tracks as the track readers leave them and the track writers take them:
// more than the point table can hold (altitude, time, segment breaks, the
// track's name, colour and width), kept compact for a million points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vialtrex {

// Seconds since 30 December 1899 00:00:00 UTC, the day OziExplorer counts
// its dates from.
using TrackTime = std::int64_t;
inline constexpr TrackTime kNoTime = std::numeric_limits<TrackTime>::min();

// One point. Its texts lie in its track's text store, one after the other:
// the latitude and the longitude as decimal degrees with "-" for south
// and west, then the altitude in the track's unit (empty: none). No string
// of its own, so a track of a million points costs one vector and one
// text store.
struct TrackPoint {
  std::uint64_t text = 0;  // offset of the latitude in Track::text
  TrackTime time = kNoTime;
  std::uint8_t latitudeSize = 0;
  std::uint8_t longitudeSize = 0;
  std::uint8_t altitudeSize = 0;
  bool newSegment = false;  // a segment starts here; the first point always starts one
};

struct TrackCounts {
  std::size_t tracks = 0;
  std::size_t segments = 0;
  std::size_t points = 0;

  TrackCounts& operator+=(const TrackCounts& other) {
    tracks += other.tracks;
    segments += other.segments;
    points += other.points;
    return *this;
  }
};

struct Track {
  enum class AltitudeUnit { Feet, Metres };

  std::string name;  // as the file holds it; empty when it names none
  bool hasColour = false;
  // As OziExplorer writes it: red in the low byte, then green, then blue.
  std::uint32_t colour = 0;
  int width = 0;  // of the line on screen; 0 when the file gives none
  AltitudeUnit altitudeUnit = AltitudeUnit::Metres;
  std::vector<TrackPoint> points;
  std::string text;  // the points' texts

  // Each text is at most 255 bytes (the readers cut lines to the line
  // width long before that).
  void AddPoint(std::string_view latitude, std::string_view longitude, std::string_view altitude,
                TrackTime time, bool newSegment);

  std::string_view Latitude(const TrackPoint& point) const {
    return {text.data() + point.text, point.latitudeSize};
  }
  std::string_view Longitude(const TrackPoint& point) const {
    return {text.data() + point.text + point.latitudeSize, point.longitudeSize};
  }
  std::string_view Altitude(const TrackPoint& point) const {
    return {text.data() + point.text + point.latitudeSize + point.longitudeSize,
            point.altitudeSize};
  }

  std::size_t SegmentCount() const;
};

TrackCounts CountTracks(const std::vector<Track>& tracks);

// Calendar dates of TrackTime. Days count from 30 December 1899.
struct CivilTime {
  int year, month, day, hour, minute, second;
};
CivilTime ToCivil(TrackTime time);
// kNoTime for a date no calendar has (month 13, 31 April, hour 24...).
TrackTime FromCivil(const CivilTime& civil);

// "2023-06-01 07:00:00" (UTC), or empty for kNoTime: the date column of
// the window's point table.
std::string TimeText(TrackTime time);

// The points of all tracks as rows of the window's point table, numbered
// from 1 across the tracks, in columns 1 to 6: track number (from 1),
// point number within the track (from 1), latitude, longitude, time (UTC)
// and altitude with its unit.
class TrackRows {
 public:
  explicit TrackRows(const std::vector<Track>& tracks) : tracks_(tracks) {}
  // Builds the row index; call again whenever the tracks change.
  void Reload();
  std::size_t RowCount() const { return rows_; }
  // The cell's text as the point table would hold it; empty past the end.
  std::string Cell(int col, std::size_t row) const;
  // The track (from 0) whose point the row is; the number of tracks past
  // the end.
  std::size_t TrackOf(std::size_t row) const;
  // The first row of a track and the row after its last.
  std::size_t FirstRowOf(std::size_t track) const;
  std::size_t EndRowOf(std::size_t track) const;

 private:
  const std::vector<Track>& tracks_;
  std::vector<std::size_t> firstRow_;  // of each track
  std::size_t rows_ = 0;
};

}  // namespace vialtrex
