// CompeGPS route file (.rte): one route per file: a datum line, a "U"
// line, the route line with the route's name, then a point line and a
// fixed second line for every point.
#include "formats/compe_route.h"

#include <string>

#include "core/output.h"
#include "core/text.h"
#include "formats/compe_point.h"
#include "formats/point_values.h"
#include "formats/route_points.h"

namespace vialtrex {

namespace {

// Unlike the waypoint file, the cell is trimmed before its sign is looked
// at and its digits are written as they are.
void AppendCoordinate(LineSink& sink, std::string_view cell, const char* positive,
                      const char* negative) {
  const std::string_view value = Trim(cell);
  const bool negativeSide = !value.empty() && value[0] == '-';
  sink.Append(1, ' ');
  sink.Append(negativeSide ? value.substr(1) : value);
  sink.Append(kDegree);
  sink.Append(negativeSide ? negative : positive);
}

}  // namespace

// Unlike the waypoint test, the first line is taken as read: a "G" after
// a blank is no route file.
bool IsCompeRoute(std::string_view first, std::string_view second) {
  return Piece(first, 1, 2) == "G " && Piece(second, 1, 1) == "U";
}

void ReadCompeRoute(Workspace& ws) {
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.PointExtras.clear();
  int next = 1;
  std::optional<Ellipsoid> grid;

  // Blank lines say nothing anywhere; the lines are counted without them.
  LineBuffer buffer;
  std::size_t i = 0;
  for (const std::string_view raw : ws.FileLines) {
    const std::string_view trimmed = Trim(raw);
    if (trimmed.empty()) continue;
    const std::string_view line = buffer.Fix(trimmed);
    const std::size_t index = i++;
    if (index == 0) {
      ws.DatumText = CompeDatum(line);
      continue;
    }
    // " U   0": the points are in UTM on the datum's ellipsoid.
    if (index == 1 && IsUtmLine(line)) grid = EllipsoidOfDatum(ws.DatumText);
    if (index == 2) {
      // Only this line can name the route; it is never a point line.
      std::string_view name;
      if (line[0] == 'R') {
        std::string_view rest = line;
        NextField(rest);
        name = NextField(rest);
      }
      ws.Routes.SetCell(1, 1, "0");
      ws.Routes.SetCell(2, 1, name);
    } else if (line[0] == 'W') {
      ReadCompePointLine(ws, line, "0", next, grid ? &*grid : nullptr);
      ++next;
    }
  }
  NameUnnamedPoints(ws);
}

void WriteCompeRoutes(Workspace& ws, const PathParts& source) {
  const RoutePoints routePoints(ws.Points);
  std::size_t lostComments = 0;
  WriteRouteOutputs(ws, source, "Compe", [&](int row, LineSink& sink) {
    sink.Line("G  ", ws.DatumText);
    sink.Line(" U   1");
    sink.Line(" R   16711680 , ", Trim(ws.Routes.Cell(2, row)), " , 2 , -1");
    // The route line has no field for a comment. A route without one
    // (the empty field every OziExplorer route record has) loses nothing.
    if (!Trim(ws.Routes.Cell(3, row)).empty()) ++lostComments;
    for (const int w : routePoints.Of(Trim(ws.Routes.Cell(1, row)))) {
      // Other programs split the line at blanks: one inside the name is
      // written "_", as in the waypoint file, and read back as a blank.
      const std::string_view name = Trim(ws.Points.Cell(3, w));
      sink.Append(" W  ");
      char* at = sink.Extend(name.size());
      for (const char c : name) *at++ = c == ' ' ? '_' : c;
      if (name.size() < 6) sink.Append(6 - name.size(), ' ');
      sink.Append(" A");
      AppendCoordinate(sink, ws.Points.Cell(4, w), "N", "S");
      AppendCoordinate(sink, ws.Points.Cell(5, w), "E", "W");
      sink.Append(1, ' ');
      AppendDateTimeAltitude(sink, ws, w);
      if (const std::string_view comment = Trim(ws.Points.Cell(6, w)); !comment.empty()) {
        sink.Append(1, ' ');
        sink.Append(comment);
      }
      sink.EndLine();
      sink.Line(" w  Navaid-Green , 0 , 0.0 , 65535 , 0 , 0 , 7 ,  , -1.0");
    }
  });
  if (lostComments > 0) {
    ws.Warnings.push_back({Warning::Kind::RouteCommentsLost, ws.CurrentFile, lostComments, {}});
  }
}

}  // namespace vialtrex
