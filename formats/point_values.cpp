#include "formats/point_values.h"

#include <charconv>
#include <unordered_set>

#include "core/text.h"
#include "formats/ozi_track.h"
#include "formats/track_values.h"

namespace vialtrex {

TrackTime OziPointTime(std::string_view field) {
  field = Trim(field);
  if (field == kOziWaypointDate || field == kOziRoutePointDate) return kNoTime;
  return ParseOziDays(field);
}

std::string OziAltitudeMetres(std::string_view field) {
  field = Trim(field);
  // Nothing for a field that is no decimal number. Only a negative one can
  // be the mark of none, and most altitudes are not: they skip reading the
  // number a second time (wpt200k in bench/run_bench.sh).
  char metres[kAltitudeRoom];
  const std::size_t size = FeetToMetres(field, metres);
  if (size == 0) return {};
  if (field[0] == '-') {
    double feet = 0;
    std::from_chars(field.data(), field.data() + field.size(), feet);
    if (feet <= -777) return {};
  }
  return std::string(metres, size);
}

void SetPointExtra(Workspace& ws, int row, std::string_view metres, TrackTime time) {
  if (metres.empty() && time == kNoTime) return;
  const auto index = static_cast<std::size_t>(row);
  // A file that has them has them for most points: room for every line
  // at once rather than moving the list as it grows.
  if (ws.PointExtras.empty()) ws.PointExtras.reserve(ws.FileLines.size() + 1);
  if (ws.PointExtras.size() <= index) ws.PointExtras.resize(index + 1);
  ws.PointExtras[index].altitude.assign(metres);
  ws.PointExtras[index].time = time;
}

const PointExtra* ExtraOf(const Workspace& ws, int row) {
  const auto index = static_cast<std::size_t>(row);
  return index < ws.PointExtras.size() ? &ws.PointExtras[index] : nullptr;
}

void AppendOziDate(LineSink& sink, const Workspace& ws, int row, std::string_view fixed) {
  const PointExtra* extra = ExtraOf(ws, row);
  if (extra != nullptr && extra->time != kNoTime) {
    AppendDays(sink, extra->time);
  } else if (!ws.ExtrasFromGpx) {
    sink.Append(fixed);
  }
}

void AppendOziText(LineSink& sink, std::string_view text, std::size_t& changed) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != ',' && c != '\r' && c != '\n') continue;
    sink.Append(text.substr(from, i - from));
    sink.Append(1, ' ');
    from = i + 1;
    ++changed;
  }
  sink.Append(text.substr(from));
}

void ReportOziTextChanged(Workspace& ws, std::size_t changed) {
  if (changed == 0) return;
  for (Warning& warning : ws.Warnings) {
    if (warning.kind == Warning::Kind::OziTextChanged && warning.path == ws.CurrentFile) {
      // The route file and the waypoint file hold the same points.
      if (warning.count < changed) warning.count = changed;
      return;
    }
  }
  ws.Warnings.push_back({Warning::Kind::OziTextChanged, ws.CurrentFile, changed, {}});
}

std::string SixDecimals(std::string_view cell) {
  const std::string_view value = Trim(cell);
  const std::size_t point = value.find('.');
  if (!IsDecimal(value) || point == std::string_view::npos || value.size() - point - 1 <= 6) {
    return std::string(value);
  }
  std::string digits(value.substr(0, point + 7));
  if (value[point + 7] >= '5') {
    // Carry from the sixth decimal leftwards; a carry out of the first
    // digit adds one in front ("9.9999995" gives "10.000000").
    std::size_t at = digits.size();
    while (at > 0) {
      --at;
      char& c = digits[at];
      if (c == '.') continue;
      if (c < '0' || c > '9') {
        digits.insert(at + 1, 1, '1');
        break;
      }
      if (c != '9') {
        ++c;
        break;
      }
      c = '0';
      if (at == 0) digits.insert(0, 1, '1');
    }
  }
  return digits;
}

void NameUnnamedPoints(Workspace& ws, int firstRow) {
  const int rows = ws.Points.RowCount();
  bool any = false;
  for (int row = firstRow; row < rows && !any; ++row) any = Trim(ws.Points.Cell(3, row)).empty();
  if (!any) return;
  std::unordered_set<std::string> taken;
  for (int row = firstRow; row < rows; ++row) taken.emplace(Trim(ws.Points.Cell(3, row)));
  int waypoints = 0;
  int routePoints = 0;
  for (int row = firstRow; row < rows; ++row) {
    const bool waypoint = Trim(ws.Points.Cell(1, row)) == "W";
    int& number = waypoint ? waypoints : routePoints;
    ++number;
    if (!Trim(ws.Points.Cell(3, row)).empty()) continue;
    for (;; ++number) {
      std::string digits = DecimalText(number);
      if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
      std::string name = (waypoint ? "WPT" : "RPT") + digits;
      if (taken.insert(name).second) {
        ws.Points.SetCell(3, row, name);
        break;
      }
    }
  }
}

}  // namespace vialtrex
