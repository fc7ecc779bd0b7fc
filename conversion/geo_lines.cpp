#include "conversion/geo_lines.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>

#include "core/speed/in_blocks.h"
#include "core/text.h"
#include "formats/datum_shift.h"
#include "formats/point_values.h"

namespace vialtrex {

bool ParseDegrees(std::string_view text, double limit, double& degrees) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(std::fabs(value) <= limit)) {
    return false;
  }
  degrees = value;
  return true;
}

double PointAltitude(const Workspace& ws, int tableRow) {
  // The readers keep each point's altitude, in metres, beside the table.
  const PointExtra* extra = ExtraOf(ws, tableRow);
  double metres = 0;
  return extra != nullptr && ParseDegrees(extra->altitude, 1e7, metres) ? metres : kNoAltitude;
}

namespace {

TrackTime PointTime(const Workspace& ws, int tableRow) {
  const PointExtra* extra = ExtraOf(ws, tableRow);
  return extra != nullptr ? extra->time : kNoTime;
}

// The shift of the file's datum, or none when the degrees are to be drawn
// as they are: on WGS 84, a datum within centimetres of it, or one of no
// known shift.
std::optional<WgsShift> ShiftOf(const Workspace& ws) {
  std::optional<WgsShift> shift = FileShift(ws);
  if (shift && shift->IsIdentity()) return std::nullopt;
  return shift;
}

// Moves points onto WGS 84. Working the shift out takes a few hundred
// nanoseconds a point, which a million-point track would feel: within a
// hundredth of a degree of the last point worked out, its shift is taken
// again, which is off by a tenth of a metre at most (the shift, a hundred
// metres or a few, turns with the ground by under a thousandth of a
// radian). One of these to a block keeps the points the same however the
// blocks are shared out.
class NearbyShift {
 public:
  explicit NearbyShift(const std::optional<WgsShift>& shift) : shift_(shift) {}

  void Apply(GeoPoint& point) {
    if (!shift_) return;
    if (!(std::fabs(point.latitude - latitude_) <= kNear &&
          std::fabs(point.longitude - longitude_) <= kNear)) {
      const Degrees moved = shift_->ToWgs84(point.latitude, point.longitude);
      latitude_ = point.latitude;
      longitude_ = point.longitude;
      dLatitude_ = moved.latitude - point.latitude;
      dLongitude_ = moved.longitude - point.longitude;
      point.latitude = moved.latitude;
      point.longitude = moved.longitude;
      // Near a pole or across the antimeridian the difference means
      // nothing elsewhere.
      if (!(std::fabs(dLatitude_) < kNear && std::fabs(dLongitude_) < kNear &&
            std::fabs(latitude_) < 85)) {
        latitude_ = NAN;
      }
      return;
    }
    point.latitude += dLatitude_;
    point.longitude += dLongitude_;
    if (point.longitude > 180) point.longitude -= 360;
    if (point.longitude < -180) point.longitude += 360;
  }

 private:
  static constexpr double kNear = 0.01;
  const std::optional<WgsShift>& shift_;
  double latitude_ = NAN, longitude_ = NAN;
  double dLatitude_ = 0, dLongitude_ = 0;
};

void CollectTablePoints(const Workspace& ws, const std::optional<WgsShift>& shift,
                        std::vector<GeoLine>& lines) {
  std::unordered_map<std::string, int> routeRows;
  for (int row = 1; row < ws.Routes.RowCount(); ++row) {
    const std::string number(Trim(ws.Routes.Cell(1, row)));
    if (!number.empty()) routeRows.emplace(number, row - 1);
  }
  std::unordered_map<std::string, std::size_t> routeLines;
  GeoLine waypoints;
  waypoints.kind = GeoLine::Kind::Waypoints;
  NearbyShift shifted(shift);
  for (int row = 1; row < ws.Points.RowCount(); ++row) {
    GeoPoint point;
    if (!ParseDegrees(ws.Points.Cell(4, row), 90, point.latitude) ||
        !ParseDegrees(ws.Points.Cell(5, row), 180, point.longitude)) {
      continue;
    }
    shifted.Apply(point);
    point.altitude = PointAltitude(ws, row);
    point.time = PointTime(ws, row);
    point.row = row - 1;
    const std::string_view route = Trim(ws.Points.Cell(1, row));
    if (route.empty() || route == "W") {
      waypoints.points.push_back(point);
      waypoints.pointNames.emplace_back(Trim(ws.Points.Cell(3, row)));
      continue;
    }
    const std::string number(route);
    auto [found, added] = routeLines.emplace(number, lines.size());
    if (added) {
      GeoLine line;
      line.number = number;
      const auto routeRow = routeRows.find(number);
      if (routeRow != routeRows.end()) {
        line.routeRow = routeRow->second;
        line.name = std::string(Trim(ws.Routes.Cell(2, routeRow->second + 1)));
      }
      lines.push_back(std::move(line));
    }
    lines[found->second].points.push_back(point);
  }
  if (!waypoints.points.empty()) lines.push_back(std::move(waypoints));
}

double TrackAltitude(const Track& track, const TrackPoint& point) {
  const std::string_view text = track.Altitude(point);
  if (text.empty()) return kNoAltitude;
  double value = 0;
  if (!ParseDegrees(text, 1e8, value)) return kNoAltitude;
  return track.altitudeUnit == Track::AltitudeUnit::Feet ? value * 0.3048 : value;
}

}  // namespace

bool HasTrackPoints(const std::vector<Track>& tracks) {
  return std::any_of(tracks.begin(), tracks.end(),
                     [](const Track& track) { return !track.points.empty(); });
}

int RowsBeforeTracks(const Table& table, const std::vector<Track>& tracks) {
  if (table.IsEmpty() && HasTrackPoints(tracks)) return 0;
  return std::max(0, table.RowCount() - 1);
}

namespace {

struct Block {
  std::size_t kept = 0;
  // A segment starts at a point left out of the block's end: the next
  // point kept starts it.
  bool breakAfter = false;
};

void CollectTrackPoints(const Track& track, const std::optional<WgsShift>& shift,
                        std::int64_t firstRow, GeoLine& line) {
  const std::size_t count = track.points.size();
  line.points.resize(count);
  // The map waits for these: a block at a time on several cores.
  const std::size_t blocks = BlockCount(count);
  std::vector<Block> read(blocks);
  ForEachBlock(count, [&](std::size_t b, std::size_t first, std::size_t end) {
    GeoPoint* out = line.points.data() + first;
    bool breakPending = b == 0;
    NearbyShift shifted(shift);
    for (std::size_t i = first; i < end; ++i) {
      const TrackPoint& source = track.points[i];
      breakPending = breakPending || source.newSegment;
      GeoPoint& point = *out;
      if (!ParseDegrees(track.Latitude(source), 90, point.latitude) ||
          !ParseDegrees(track.Longitude(source), 180, point.longitude)) {
        continue;
      }
      shifted.Apply(point);
      point.row = firstRow + static_cast<std::int64_t>(i);
      point.altitude = TrackAltitude(track, source);
      point.time = source.time;
      point.newSegment = breakPending;
      breakPending = false;
      ++out;
    }
    read[b] = {static_cast<std::size_t>(out - (line.points.data() + first)), breakPending};
  });
  // Points left out leave gaps at the blocks' ends: closed up here.
  std::size_t kept = 0;
  bool breakPending = false;
  for (std::size_t b = 0; b < blocks; ++b) {
    GeoPoint* first = line.points.data() + b * kBlockSize;
    if (read[b].kept > 0) {
      first->newSegment = first->newSegment || breakPending;
      if (kept != b * kBlockSize) std::copy(first, first + read[b].kept, line.points.data() + kept);
      breakPending = false;
    }
    breakPending = breakPending || read[b].breakAfter;
    kept += read[b].kept;
  }
  line.points.resize(kept);
}

}  // namespace

std::vector<GeoLine> CollectLines(const Workspace& ws) {
  std::vector<GeoLine> lines;
  const std::optional<WgsShift> shift = ShiftOf(ws);
  const int tableRows = RowsBeforeTracks(ws.Points, ws.Tracks);
  if (tableRows > 0) CollectTablePoints(ws, shift, lines);
  std::int64_t row = tableRows;
  const int firstTrackRow = RowsBeforeTracks(ws.Routes, ws.Tracks);
  for (std::size_t index = 0; index < ws.Tracks.size(); ++index) {
    const Track& track = ws.Tracks[index];
    GeoLine line;
    line.kind = GeoLine::Kind::Track;
    line.name = track.name;
    line.routeRow = firstTrackRow + static_cast<int>(index);
    CollectTrackPoints(track, shift, row, line);
    row += static_cast<std::int64_t>(track.points.size());
    if (!line.points.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::string UnknownDatum(const Workspace& ws) {
  return FileShift(ws) ? std::string() : std::string(Trim(ws.DatumText));
}

}  // namespace vialtrex
