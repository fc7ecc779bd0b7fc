/*
 * Streams the point table, the route table and the tracks into one GPX 1.1 document, moving
 * positions to WGS 84 on the way. The datum shift is settled before any output begins, since
 * without one no file is written. Waypoints, routes and tracks then go out in that order, which
 * the GPX schema prescribes. Table points that cannot be placed are counted during the writing and
 * reported after it.
 */
#include "formats/gpx_writer.h"

#include <optional>
#include <string>

#include "core/output.h"
#include "core/text.h"
#include "formats/datum_shift.h"
#include "formats/point_values.h"
#include "formats/route_points.h"
#include "formats/track_values.h"
#include "formats/xml_output.h"

namespace vialtrex {

namespace {

void AppendTimeElement(LineSink& sink, TrackTime time) {
  if (time == kNoTime) return;
  const CivilTime c = ToCivil(time);
  // The XML form has room for a four-digit year: a time in the year 10000 is dropped, and its
  // point is written without one.
  if (c.year < 0 || c.year > 9999) return;
  sink.Append("<time>");
  AppendXmlTime(sink, time);
  sink.Append("</time>");
}

// The cells' coordinates as GPX attributes, on WGS 84.
bool AppendPosition(LineSink& sink, std::string_view latitude, std::string_view longitude,
                    const std::optional<WgsShift>& shift) {
  WgsPosition position;
  // The position is worked out before anything is appended, so a false result leaves the sink as
  // it was.
  if (!position.Set(latitude, longitude, shift)) return false;
  sink.Append(" lat=\"");
  sink.Append(position.latitude);
  sink.Append("\" lon=\"");
  sink.Append(position.longitude);
  sink.Append("\"");
  return true;
}

class GpxDocument {
 public:
  GpxDocument(Workspace& ws, std::optional<WgsShift> shift) : ws_(ws), shift_(shift) {}

  void Write(LineSink& sink) {
    sink.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    sink.Line(
        "<gpx version=\"1.1\" creator=\"Vialtrex\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
        "http://www.topografix.com/GPX/1/1/gpx.xsd\">");
    const Table& points = ws_.Points;
    // An empty table counts as one row, so the loop from row 1 does not run; row 0 holds no point.
    const int rows = points.IsEmpty() ? 1 : points.RowCount();
    for (int row = 1; row < rows; ++row) {
      if (IsWaypointRow(points, row)) Point(sink, "  <wpt", "</wpt>", row);
    }
    if (!ws_.Routes.IsEmpty()) {
      // Built once from the whole point table and then asked for each route by the trimmed number
      // in column 1. It yields row numbers of the point table, not points.
      const RoutePoints routePoints(points);
      for (int route = 1; route < ws_.Routes.RowCount(); ++route) {
        sink.Append("  <rte>");
        AppendXmlElement(sink, "name", ws_.Routes.Cell(2, route), scratch_);
        AppendXmlElement(sink, "desc", ws_.Routes.Cell(3, route), scratch_);
        sink.EndLine();
        for (const int w : routePoints.Of(Trim(ws_.Routes.Cell(1, route)))) {
          Point(sink, "    <rtept", "</rtept>", w);
        }
        sink.Line("  </rte>");
      }
    }
    for (const Track& track : ws_.Tracks) {
      // A track without points would leave an empty element in the document.
      if (track.points.empty()) continue;
      WriteTrack(sink, track);
    }
    sink.Line("</gpx>");
  }

  // Waypoints and route points share this count; track points do not enter it. It grows while
  // Write runs.
  std::size_t leftOut = 0;

 private:
  void Point(LineSink& sink, std::string_view open, std::string_view close, int row) {
    const Table& points = ws_.Points;
    // The position decides whether the point is written at all.
    std::string_view latitude = Trim(points.Cell(4, row));
    std::string_view longitude = Trim(points.Cell(5, row));
    // Checked before the opening tag goes out, because nothing here takes text back from the sink.
    // A point that fails adds one to the count and leaves no trace in the document.
    if (!TakeCoordinate(latitude, 90) || !TakeCoordinate(longitude, 180)) {
      ++leftOut;
      return;
    }
    sink.Append(open);
    AppendPosition(sink, points.Cell(4, row), points.Cell(5, row), shift_);
    sink.Append(">");
    // Altitude and time come from the point's extra, when it has one. They stand before the name
    // and description because the schema fixes the order of a point's children.
    if (const PointExtra* extra = ExtraOf(ws_, row); extra != nullptr) {
      if (!extra->altitude.empty()) {
        sink.Append("<ele>");
        sink.Append(extra->altitude);
        sink.Append("</ele>");
      }
      AppendTimeElement(sink, extra->time);
    }
    AppendXmlElement(sink, "name", points.Cell(3, row), scratch_);
    AppendXmlElement(sink, "desc", points.Cell(6, row), scratch_);
    sink.Append(close);
    sink.EndLine();
  }

  void WriteTrack(LineSink& sink, const Track& track) {
    sink.Append("  <trk>");
    AppendXmlElement(sink, "name", track.name, scratch_);
    sink.EndLine();
    bool open = false;
    char metres[kAltitudeRoom];
    for (const TrackPoint& point : track.points) {
      // A segment opens at a marked point, and at the first point even if unmarked. With marks on
      // points 1 and 3 of four, points 1 and 2 form one segment, 3 and 4 the next.
      if (point.newSegment || !open) {
        if (open) sink.Line("    </trkseg>");
        sink.Line("    <trkseg>");
        open = true;
      }
      sink.Append("      <trkpt");
      if (!AppendPosition(sink, track.Latitude(point), track.Longitude(point), shift_)) {
        // The track readers keep only points in range; never reached.
        sink.Append(" lat=\"0\" lon=\"0\"");
      }
      sink.Append(">");
      // The same buffer is lent for every point, so the altitude has to be appended before the
      // next point is taken up.
      if (const std::string_view altitude = AltitudeMetres(track, point, metres);
          !altitude.empty()) {
        sink.Append("<ele>");
        sink.Append(altitude);
        sink.Append("</ele>");
      }
      AppendTimeElement(sink, point.time);
      sink.Append("</trkpt>");
      sink.EndLine();
    }
    // The loop closes a segment only when another one starts, so the last is still open here.
    if (open) sink.Line("    </trkseg>");
    sink.Line("  </trk>");
  }

  Workspace& ws_;
  std::optional<WgsShift> shift_;
  std::string scratch_;
};

}  // namespace

void WriteGpx(Workspace& ws, const PathParts& source) {
  // Asked before the datum, so that an input without points does not bring a datum failure.
  if (!HoldsAnyPoint(ws)) return;
  // A GPX on another datum would put every point metres to hundreds of
  // metres off without a word: better none, and the user told why.
  const std::optional<WgsShift> shift = FileShift(ws);
  if (!shift) {
    ws.Report(Failure::Kind::GpxDatum, ws.CurrentFile, std::string(Trim(ws.DatumText)));
    return;
  }
  GpxDocument document(ws, shift);
  WriteDocumentOutput(ws, source, "Gpx", ".gpx", [&](LineSink& sink) { document.Write(sink); });
  // The count is complete only once the lambda has run, so it is read after the output call.
  if (document.leftOut > 0) {
    ws.Warnings.push_back({Warning::Kind::GpxOutputPoints, ws.CurrentFile, document.leftOut, {}});
  }
}

}  // namespace vialtrex
