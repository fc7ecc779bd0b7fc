/*
 * Stores track points compactly, converts times to and from calendar dates, and presents all
 * tracks as one run of numbered rows. The texts of a track's points lie end to end in one string.
 * Times are seconds from 30 December 1899, converted through days counted from 1 March of year 0.
 * The row index is a snapshot: lookups go by the sums of the last Reload.
 */
#include "core/track.h"

#include <algorithm>
#include <cstdio>

#include "core/speed/last_day.h"
#include "core/text.h"

namespace vialtrex {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// 30 December 1899 counted from 1 March of the year 0, the start of the
// calendar arithmetic below (400-year eras of 146 097 days).
constexpr std::int64_t kEpochDays = 693899;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // C++ division rounds towards zero; the correction rounds down, so that -1 / 86400 gives -1 and
  // times before the epoch get the right day.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days from 1 March of year 0 to the given date of the proleptic
// Gregorian calendar, counting the year from March so February ends it.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // Months count from March as 0, and (153 * month + 2) / 5 gives the days before each: 0 for
  // March, 31 for April, 61 for May.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

void Track::AddPoint(std::string_view latitude, std::string_view longitude,
                     std::string_view altitude, TrackTime time, bool newSegment) {
  TrackPoint point;
  point.text = text.size();
  point.time = time;
  // A size has one byte, so a longer text is cut to 255; the appends below use the cut sizes to
  // stay in step.
  point.latitudeSize = static_cast<std::uint8_t>(std::min<std::size_t>(latitude.size(), 255));
  point.longitudeSize = static_cast<std::uint8_t>(std::min<std::size_t>(longitude.size(), 255));
  point.altitudeSize = static_cast<std::uint8_t>(std::min<std::size_t>(altitude.size(), 255));
  // The first point opens a segment whatever the caller says, so a track filled here has at least
  // one.
  point.newSegment = newSegment || points.empty();
  text.append(latitude.substr(0, point.latitudeSize));
  text.append(longitude.substr(0, point.longitudeSize));
  text.append(altitude.substr(0, point.altitudeSize));
  points.push_back(point);
}

std::size_t Track::SegmentCount() const {
  std::size_t count = 0;
  for (const TrackPoint& point : points) count += point.newSegment ? 1 : 0;
  return count;
}

TrackCounts CountTracks(const std::vector<Track>& tracks) {
  TrackCounts counts;
  for (const Track& track : tracks) {
    if (track.points.empty()) continue;
    ++counts.tracks;
    counts.segments += track.SegmentCount();
    counts.points += track.points.size();
  }
  return counts;
}

namespace {

// The date of a day counted from 30 December 1899.
CivilDate DateOfDay(std::int64_t days) {
  // Day 0 gives 693899: era 4, day 109511 of it, year 299, day 304 from March, month 9, hence 30
  // December 1899.
  const std::int64_t z = days + kEpochDays;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Taking out the leap days makes each year 365 long; the last term keeps day 146096, the era's
  // last, in year 399 instead of 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

}  // namespace

CivilTime ToCivil(TrackTime time) {
  // Rounding down keeps the seconds within 0 to 86399: time -1 is day -1 at 23:59:59.
  const std::int64_t days = FloorDiv(time, kSecondsPerDay);
  const std::int64_t secs = time - days * kSecondsPerDay;
  // One per thread, so conversions on several threads don't share it.
  thread_local LastDay<DateOfDay> last;
  const CivilDate date = last.Date(days);
  return {date.year,
          date.month,
          date.day,
          static_cast<int>(secs / 3600),
          static_cast<int>(secs / 60 % 60),
          static_cast<int>(secs % 60)};
}

TrackTime FromCivil(const CivilTime& c) {
  // The month is checked before the day because DaysInMonth indexes its table with it.
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
      c.minute > 59 || c.second < 0 || c.second > 59) {
    return kNoTime;
  }
  const std::int64_t days = DaysFromCivil(c.year, c.month, c.day) - kEpochDays;
  return days * kSecondsPerDay + c.hour * 3600 + c.minute * 60 + c.second;
}

std::string TimeText(TrackTime time) {
  if (time == kNoTime) return {};
  const CivilTime c = ToCivil(time);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

void TrackRows::Reload() {
  firstRow_.clear();
  rows_ = 0;
  for (const Track& track : tracks_) {
    firstRow_.push_back(rows_);
    rows_ += track.points.size();
  }
}

std::size_t TrackRows::TrackOf(std::size_t row) const {
  if (row >= rows_ || firstRow_.empty()) return firstRow_.size();
  // Tracks of 3, 0 and 2 points start at rows 0, 3 and 3. Row 3 finds no start above it, and one
  // back from the end is the third track: empty ones are passed over.
  return static_cast<std::size_t>(std::upper_bound(firstRow_.begin(), firstRow_.end(), row) -
                                  firstRow_.begin()) -
         1;
}

std::size_t TrackRows::FirstRowOf(std::size_t track) const {
  return track < firstRow_.size() ? firstRow_[track] : rows_;
}

std::size_t TrackRows::EndRowOf(std::size_t track) const {
  return track + 1 < firstRow_.size() ? firstRow_[track + 1] : rows_;
}

std::string TrackRows::Cell(int col, std::size_t row) const {
  // The tracks may have changed since the index was built.
  if (row >= rows_ || firstRow_.size() != tracks_.size()) return {};
  const std::size_t track = TrackOf(row);
  const std::size_t index = row - firstRow_[track];
  const Track& t = tracks_[track];
  // The track count can still match when a track has lost points since Reload.
  if (index >= t.points.size()) return {};
  const TrackPoint& point = t.points[index];
  switch (col) {
    case 1:
      return DecimalText(static_cast<long long>(track + 1));
    case 2:
      return DecimalText(static_cast<long long>(index + 1));
    case 3:
      return std::string(t.Latitude(point));
    case 4:
      return std::string(t.Longitude(point));
    case 5:
      return TimeText(point.time);
    case 6: {
      const std::string_view altitude = t.Altitude(point);
      // Without an altitude the unit is left out too.
      if (altitude.empty()) return {};
      return std::string(altitude) + (t.altitudeUnit == Track::AltitudeUnit::Feet ? " ft" : " m");
    }
    default:
      return {};
  }
}

}  // namespace vialtrex
