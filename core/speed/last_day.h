// The calendar date of the day asked for last. The points of a recorded
// track fall on a few days, and the track writers turn the time of each
// of a million points into a date, two of them for each GPX point: with
// the last day kept, the date is worked out once a day instead (measured
// by the gpx1m and plt1m cases of `make bench`).
#pragma once

#include <cstdint>
#include <limits>

namespace vialtrex {

struct CivilDate {
  int year, month, day;
};

template <CivilDate (*Compute)(std::int64_t day)>
class LastDay {
 public:
  CivilDate Date(std::int64_t day) {
    if (day != day_) {
      date_ = Compute(day);
      day_ = day;
    }
    return date_;
  }

 private:
  std::int64_t day_ = std::numeric_limits<std::int64_t>::min();
  CivilDate date_{};
};

}  // namespace vialtrex
