/*
 * Turns a document's waypoints, then its routes, into numbered rows of ws.Points, ws.Routes and
 * ws.PointExtras. FillDocumentTables sends names and comments through CellText and elevations
 * through NumberText before storing them.
 */
#include "formats/document_tables.h"

#include "core/text.h"
#include "formats/gpx_reader.h"
#include "formats/point_values.h"
#include "formats/track_values.h"
#include "formats/utf8_input.h"

namespace vialtrex {

std::string_view NumberText(std::string_view text, int limit) {
  text = Trim(text);
  if (limit > 0) {
    if (!TakeCoordinate(text, limit)) return {};
  } else {
    if (!IsDecimal(text)) return {};
    if (text[0] == '+') text.remove_prefix(1);
  }
  // Surplus decimals are cut, not rounded, but whole digits never are. If kMaxNumberText were 10,
  // a point at index 8 would keep one decimal, and one at index 9 would give empty text.
  if (text.size() > kMaxNumberText) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point >= kMaxNumberText - 1) return {};
    text = text.substr(0, kMaxNumberText);
  }
  return text;
}

std::string CellText(std::string_view utf8, std::size_t& replaced) {
  std::string text = Utf8ToWindows1252(utf8, replaced);
  // The cast keeps Windows-1252 letters above 127, negative where char is signed, from being
  // blanked as control characters.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == ',') c = ' ';
  }
  return std::string(Trim(text));
}

void FillDocumentTables(Workspace& ws, const std::vector<DocumentPoint>& waypoints,
                        const std::vector<DocumentRoute>& routes, std::size_t& replaced) {
  ws.PointExtras.emplace_back();  // row 0, the titles
  // One row counter serves all points: two waypoints and a route of three fill rows 1-2 as "W" and
  // 3-5 as "1", while column 2 restarts at 1 for the route. PointExtras must arrive empty for its
  // index to match the row.
  int row = 1;
  const auto addPoint = [&](const DocumentPoint& point, const std::string& column1, int number) {
    ws.Points.GrowFor(row);
    const std::string& comment = point.cmt.empty() ? point.desc : point.cmt;
    ws.Points.SetCells(1, row,
                       {column1, DecimalText(number), CellText(point.name, replaced),
                        point.latitude, point.longitude, CellText(comment, replaced)});
    ws.PointExtras.push_back({std::string(NumberText(point.ele, 0)), ParseGpxTime(point.time)});
    ++row;
  };
  int number = 1;
  for (const DocumentPoint& point : waypoints) addPoint(point, "W", number++);
  int routeNumber = 1;
  for (const DocumentRoute& route : routes) {
    const std::string routeText = DecimalText(routeNumber);
    ws.Routes.GrowFor(routeNumber);
    ws.Routes.SetCells(1, routeNumber,
                       {routeText, CellText(route.name, replaced),
                        CellText(route.cmt.empty() ? route.desc : route.cmt, replaced)});
    number = 1;
    for (const DocumentPoint& point : route.points) addPoint(point, routeText, number++);
    ++routeNumber;
  }
  NameUnnamedPoints(ws);
  // GPX and KML positions are WGS 84 by definition.
  ws.DatumText = "WGS 84";
  ws.VersionText.clear();
  ws.ExtrasFromGpx = true;
}

}  // namespace vialtrex
