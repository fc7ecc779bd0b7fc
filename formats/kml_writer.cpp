#include "formats/kml_writer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/output.h"
#include "core/text.h"
#include "formats/datum_shift.h"
#include "formats/kmz.h"
#include "formats/point_values.h"
#include "formats/route_points.h"
#include "formats/track_values.h"
#include "formats/xml_output.h"

namespace vialtrex {

namespace {

// Google Earth's own icons and colours (aabbggrr): yellow pins for the
// waypoints, small circles on a red line for the routes, a blue line for
// the tracks.
constexpr std::string_view kStyles[] = {
    "<Style id=\"waypoint\"><IconStyle><Icon><href>"
    "http://maps.google.com/mapfiles/kml/pushpin/ylw-pushpin.png</href></Icon></IconStyle>"
    "</Style>",
    "<Style id=\"routepoint\"><IconStyle><scale>0.6</scale><Icon><href>"
    "http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png</href></Icon></IconStyle>"
    "</Style>",
    "<Style id=\"route\"><LineStyle><color>ff0000ff</color><width>4</width></LineStyle></Style>",
    "<Style id=\"track\"><LineStyle><color>ffff0000</color><width>3</width></LineStyle>"
    "<IconStyle><Icon><href>http://maps.google.com/mapfiles/kml/shapes/track.png</href></Icon>"
    "</IconStyle></Style>",
};

// Appends whatever reaches it to a string: the document kept in memory
// for the zip.
class StringStream final : public OutputStream {
 public:
  explicit StringStream(std::string& text) : text_(text) {}
  IoResult Write(std::string_view bytes) override {
    text_.append(bytes);
    return IoResult::Success();
  }
  IoResult Close() override { return IoResult::Success(); }

 private:
  std::string& text_;
};

class KmlDocumentWriter {
 public:
  KmlDocumentWriter(Workspace& ws, std::optional<WgsShift> shift) : ws_(ws), shift_(shift) {}

  void Write(LineSink& sink) {
    sink.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    sink.Line(
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
        "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">");
    sink.Line("<Document>");
    for (const std::string_view style : kStyles) sink.Line(style);
    const Table& points = ws_.Points;
    const int rows = points.IsEmpty() ? 1 : points.RowCount();
    bool waypoints = false;
    for (int row = 1; row < rows; ++row) {
      if (!IsWaypointRow(points, row)) continue;
      if (!waypoints) sink.Line("<Folder><name>Waypoints</name>");
      waypoints = true;
      Placemark(sink, row, "#waypoint");
    }
    if (waypoints) sink.Line("</Folder>");
    if (!ws_.Routes.IsEmpty() && ws_.Routes.RowCount() > 1) {
      sink.Line("<Folder><name>Rutas</name>");
      const RoutePoints routePoints(points);
      for (int route = 1; route < ws_.Routes.RowCount(); ++route) {
        WriteRoute(sink, route, routePoints.Of(Trim(ws_.Routes.Cell(1, route))));
      }
      sink.Line("</Folder>");
    }
    bool tracks = false;
    for (const Track& track : ws_.Tracks) {
      if (track.points.empty()) continue;
      if (!tracks) sink.Line("<Folder><name>Tracks</name>");
      tracks = true;
      WriteTrack(sink, track);
    }
    if (tracks) sink.Line("</Folder>");
    sink.Line("</Document>");
    sink.Line("</kml>");
  }

  std::size_t leftOut = 0;

 private:
  // "lon,lat" or "lon,lat,alt".
  bool AppendCoordinates(LineSink& sink, int row) {
    WgsPosition position;
    if (!position.Set(ws_.Points.Cell(4, row), ws_.Points.Cell(5, row), shift_)) return false;
    sink.Append(position.longitude);
    sink.Append(",");
    sink.Append(position.latitude);
    if (const PointExtra* extra = ExtraOf(ws_, row); extra != nullptr && !extra->altitude.empty()) {
      sink.Append(",");
      sink.Append(extra->altitude);
    }
    return true;
  }

  void Placemark(LineSink& sink, int row, std::string_view style) {
    WgsPosition position;
    if (!position.Set(ws_.Points.Cell(4, row), ws_.Points.Cell(5, row), shift_)) {
      ++leftOut;
      return;
    }
    sink.Append("<Placemark>");
    AppendXmlElement(sink, "name", ws_.Points.Cell(3, row), scratch_);
    AppendXmlElement(sink, "description", ws_.Points.Cell(6, row), scratch_);
    if (const PointExtra* extra = ExtraOf(ws_, row); extra != nullptr && extra->time != kNoTime) {
      sink.Append("<TimeStamp><when>");
      AppendXmlTime(sink, extra->time);
      sink.Append("</when></TimeStamp>");
    }
    sink.Append("<styleUrl>");
    sink.Append(style);
    sink.Append("</styleUrl><Point><coordinates>");
    AppendCoordinates(sink, row);
    sink.Append("</coordinates></Point></Placemark>");
    sink.EndLine();
  }

  void WriteRoute(LineSink& sink, int route, const std::vector<int>& rows) {
    const std::string_view name = ws_.Routes.Cell(2, route);
    sink.Append("<Folder>");
    AppendXmlElement(sink, "name", name, scratch_);
    sink.EndLine();
    sink.Append("<Placemark>");
    AppendXmlElement(sink, "name", name, scratch_);
    AppendXmlElement(sink, "description", ws_.Routes.Cell(3, route), scratch_);
    sink.Append("<styleUrl>#route</styleUrl><LineString><tessellate>1</tessellate><coordinates>");
    bool first = true;
    for (const int row : rows) {
      if (!first) sink.Append(" ");
      // A point left out here is counted once, below, with its placemark.
      first = !AppendCoordinates(sink, row) && first;
    }
    sink.Append("</coordinates></LineString></Placemark>");
    sink.EndLine();
    for (const int row : rows) Placemark(sink, row, "#routepoint");
    sink.Line("</Folder>");
  }

  // One gx:Track per segment, in a gx:MultiTrack when there are several.
  void WriteTrack(LineSink& sink, const Track& track) {
    sink.Append("<Placemark>");
    AppendXmlElement(sink, "name", track.name, scratch_);
    sink.Append("<styleUrl>#track</styleUrl>");
    sink.EndLine();
    const bool several = track.SegmentCount() > 1;
    if (several) sink.Line("<gx:MultiTrack><gx:interpolate>0</gx:interpolate>");
    const std::size_t count = track.points.size();
    std::size_t begin = 0;
    while (begin < count) {
      std::size_t end = begin + 1;
      while (end < count && !track.points[end].newSegment) ++end;
      WriteSegment(sink, track, begin, end);
      begin = end;
    }
    if (several) sink.Line("</gx:MultiTrack>");
    sink.Line("</Placemark>");
  }

  // KML pairs the n-th <when> with the n-th <gx:coord>: a point without
  // time still has its <when>, empty.
  void WriteSegment(LineSink& sink, const Track& track, std::size_t begin, std::size_t end) {
    sink.Line("<gx:Track>");
    for (std::size_t i = begin; i < end; ++i) {
      sink.Append("<when>");
      AppendXmlTime(sink, track.points[i].time);
      sink.Append("</when>");
      sink.EndLine();
    }
    char metres[kAltitudeRoom];
    for (std::size_t i = begin; i < end; ++i) {
      const TrackPoint& point = track.points[i];
      WgsPosition position;
      sink.Append("<gx:coord>");
      if (position.Set(track.Latitude(point), track.Longitude(point), shift_)) {
        sink.Append(position.longitude);
        sink.Append(" ");
        sink.Append(position.latitude);
      } else {
        // The track readers keep only points in range; never reached.
        sink.Append("0 0");
      }
      if (const std::string_view altitude = AltitudeMetres(track, point, metres);
          !altitude.empty()) {
        sink.Append(" ");
        sink.Append(altitude);
      }
      sink.Append("</gx:coord>");
      sink.EndLine();
    }
    sink.Line("</gx:Track>");
  }

  Workspace& ws_;
  std::optional<WgsShift> shift_;
  std::string scratch_;
};

// The shift to WGS 84, or nothing (and the user told) when the datum has
// none. Asked for a KML and a KMZ of one file, the user is told once.
std::optional<WgsShift> ShiftOrReport(Workspace& ws) {
  std::optional<WgsShift> shift = FileShift(ws);
  const bool told = std::any_of(ws.Failures.begin(), ws.Failures.end(), [&](const Failure& f) {
    return f.kind == Failure::Kind::KmlDatum && f.path == ws.CurrentFile;
  });
  if (!shift && !told) {
    ws.Report(Failure::Kind::KmlDatum, ws.CurrentFile, std::string(Trim(ws.DatumText)));
  }
  return shift;
}

// The KML and the KMZ of one file leave out the same points: counted once.
void ReportLeftOut(Workspace& ws, std::size_t leftOut) {
  const bool told = std::any_of(ws.Warnings.begin(), ws.Warnings.end(), [&](const Warning& w) {
    return w.kind == Warning::Kind::KmlOutputPoints && w.path == ws.CurrentFile;
  });
  if (leftOut > 0 && !told) {
    ws.Warnings.push_back({Warning::Kind::KmlOutputPoints, ws.CurrentFile, leftOut, {}});
  }
}

// The document WriteKml writes, in memory, for the zip.
std::string KmlDocument(Workspace& ws, const std::optional<WgsShift>& shift, std::size_t& leftOut) {
  std::string text;
  KmlDocumentWriter document(ws, shift);
  StringStream stream(text);
  {
    LineSink sink(stream);
    document.Write(sink);
    sink.Finish();
  }
  leftOut = document.leftOut;
  return text;
}

}  // namespace

void WriteKml(Workspace& ws, const PathParts& source) {
  if (!HoldsAnyPoint(ws)) return;
  // As for GPX: better no KML than one with every point metres off.
  const std::optional<WgsShift> shift = ShiftOrReport(ws);
  if (!shift) return;
  KmlDocumentWriter document(ws, shift);
  WriteDocumentOutput(ws, source, "Kml", ".kml", [&](LineSink& sink) { document.Write(sink); });
  ReportLeftOut(ws, document.leftOut);
}

void WriteKmz(Workspace& ws, const PathParts& source) {
  if (!HoldsAnyPoint(ws)) return;
  const std::optional<WgsShift> shift = ShiftOrReport(ws);
  if (!shift) return;
  std::size_t leftOut = 0;
  const std::string kml = KmlDocument(ws, shift, leftOut);
  std::string zipped;
  if (std::string problem = ZipKml(kml, zipped); !problem.empty()) {
    // Named as the KMZ it would have been (the source's name, .kmz for its extension).
    const std::string stem = source.name.substr(0, source.name.rfind('.'));
    ws.Report(Failure::Kind::WriteOutput,
              source.folder + "Kml" + std::string(1, kSeparator) + stem + ".kmz",
              std::move(problem));
    return;
  }
  WriteDocumentOutput(ws, source, "Kml", ".kmz", [&](LineSink& sink) { sink.Block(zipped); });
  ReportLeftOut(ws, leftOut);
}

}  // namespace vialtrex
