/*
 * Turns lines of points into distances, climbs and times, and writes them as a table of text. The
 * distances along a line are worked out first, and the measuring pass takes its lengths and speeds
 * from their differences, so a caller that already holds them can pass them in. Combining works on
 * figures already measured, without going back to the points. The table measures each route and
 * track, writes its row, then combines the results when there are several.
 */
#include "conversion/figures.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cstdio>

#include "formats/windows1252.h"

namespace vialtrex {

namespace {

double Between(const GeoPoint& from, const GeoPoint& to) {
  double metres = 0;
  GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude,
                                           metres);
  return metres;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// The first point is at 0, and a point that starts a segment repeats the distance before it: steps
// of 100 m, a break, then 50 m give 0, 100, 100, 150.
std::vector<double> DistancesAlong(const GeoLine& line) {
  std::vector<double> along(line.points.size());
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    const GeoPoint& point = line.points[i];
    along[i] = along[i - 1] + (point.newSegment ? 0.0 : Between(line.points[i - 1], point));
  }
  return along;
}

Figures Measure(const GeoLine& line) { return Measure(line, DistancesAlong(line)); }

// Lines and figures are paired by index; entries past the shorter list are ignored.
Figures CombineLines(const std::vector<GeoLine>& lines, const std::vector<Figures>& figures) {
  Figures all;
  for (std::size_t i = 0; i < lines.size() && i < figures.size(); ++i) {
    if (lines[i].kind == GeoLine::Kind::Waypoints) continue;
    const Figures& part = figures[i];
    all.points += part.points;
    all.distance += part.distance;
    if (part.hasAltitude) {
      // The extremes start as NaN, which std::min and std::max would keep as their first argument,
      // so the first line with altitudes is taken as it is.
      all.lowest = all.hasAltitude ? std::min(all.lowest, part.lowest) : part.lowest;
      all.highest = all.hasAltitude ? std::max(all.highest, part.highest) : part.highest;
      all.hasAltitude = true;
      all.ascent += part.ascent;
      all.descent += part.descent;
    }
    // Measure also sets hasTime for a route whose points carry times; those stay out of the sum.
    if (part.hasTime && lines[i].kind == GeoLine::Kind::Track) {
      all.hasTime = true;
      all.duration += part.duration;
      all.moving += part.moving;
    }
  }
  return all;
}

Figures Measure(const GeoLine& line, const std::vector<double>& along) {
  Figures figures;
  figures.points = line.points.size();
  double reference = kNoAltitude;  // the altitude the climb is counted from
  TrackTime earliest = kNoTime;
  TrackTime latest = kNoTime;
  std::size_t lastTimed = 0;  // the last point with a time, when earliest is set
  for (std::size_t i = 0; i < line.points.size() && i < along.size(); ++i) {
    const GeoPoint& point = line.points[i];
    if (i > 0 && !point.newSegment) figures.distance += along[i] - along[i - 1];
    if (point.time != kNoTime) {
      if (earliest == kNoTime) {
        earliest = latest = point.time;
      } else {
        // Points without a time between two with one share their interval.
        const TrackTime before = line.points[lastTimed].time;
        // Equal times would divide by zero. A point going back in time adds nothing, yet the next
        // interval starts from it.
        if (point.time > before) {
          const double seconds = double(point.time - before);
          // In 30 s, 10 m is 0.33 m/s and counts all 30 s; 5 m counts none.
          if ((along[i] - along[lastTimed]) / seconds >= kMovingMetresPerSecond) {
            figures.moving += seconds;
          }
        }
        earliest = std::min(earliest, point.time);
        latest = std::max(latest, point.time);
      }
      lastTimed = i;
    }
    // This comes after the time is handled, so a point without altitude still counts for duration
    // and moving time.
    if (std::isnan(point.altitude)) continue;
    if (!figures.hasAltitude) {
      figures.hasAltitude = true;
      figures.lowest = figures.highest = reference = point.altitude;
      continue;
    }
    figures.lowest = std::min(figures.lowest, point.altitude);
    figures.highest = std::max(figures.highest, point.altitude);
    // The reference moves only when a change is counted, so slow climbs still add up: 100, 104,
    // 106, 103, 101 gives 6 m up at 106 and 5 m down at 101.
    if (point.altitude >= reference + kClimbThresholdMetres) {
      figures.ascent += point.altitude - reference;
      reference = point.altitude;
    } else if (point.altitude <= reference - kClimbThresholdMetres) {
      figures.descent += reference - point.altitude;
      reference = point.altitude;
    }
  }
  // A single timed point is enough, with a duration of 0.
  if (earliest != kNoTime) {
    figures.hasTime = true;
    figures.duration = double(latest - earliest);
  }
  return figures;
}

std::string DurationText(double seconds) {
  // Rounds to the nearest second before splitting, so 3599.5 gives 1:00:00 and never 60 seconds;
  // negatives become 0. Hours run past 24.
  const long long whole = static_cast<long long>(std::max(0.0, seconds) + 0.5);
  char text[64];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

namespace {

void AppendRow(std::string& out, const char* kind, const std::string& name, const Figures& figures,
               bool timed) {
  out += kind;
  out += '\t';
  AppendWindows1252AsUtf8(out, name);
  out += '\t' + std::to_string(figures.points);
  out += '\t' + Fixed(figures.distance / 1000, 3);
  const auto altitude = [&](double value) {
    out += '\t';
    out += figures.hasAltitude ? Fixed(value, 0) : std::string("-");
  };
  altitude(figures.ascent);
  altitude(figures.descent);
  altitude(figures.lowest);
  altitude(figures.highest);
  // Both must hold: the caller wants times in this row, and the points had some.
  timed = timed && figures.hasTime;
  out += '\t';
  out += timed ? DurationText(figures.duration) : std::string("-");
  out += '\t';
  out += timed ? DurationText(figures.moving) : std::string("-");
  out += '\n';
}

}  // namespace

std::string SummaryTable(const std::vector<GeoLine>& lines) {
  std::string out =
      "Tipo\tNombre\tPuntos\tDistancia (km)\tSubida (m)\tBajada (m)\tMínima (m)\tMáxima (m)"
      "\tDuración\tEn movimiento\n";
  // Sized like the lines to keep the indexes paired; a waypoints' entry stays at its defaults.
  std::vector<Figures> figures(lines.size());
  std::size_t measured = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const GeoLine& line = lines[i];
    if (line.kind == GeoLine::Kind::Waypoints) continue;
    figures[i] = Measure(line);
    ++measured;
    const bool track = line.kind == GeoLine::Kind::Track;
    // A nameless route shows its number; a nameless track leaves the cell empty.
    AppendRow(out, track ? "Track" : "Ruta", line.name.empty() && !track ? line.number : line.name,
              figures[i], track);
  }
  if (measured > 1) AppendRow(out, "Todo", {}, CombineLines(lines, figures), true);
  return out;
}

}  // namespace vialtrex
