// OziExplorer route file (.rte): four header lines, then route records
// ("R,...") each followed by the route point records ("W,...") of its route.
#include "formats/ozi_route.h"

#include <array>

#include "core/output.h"
#include "core/speed/field_cutter.h"
#include "core/text.h"
#include "formats/coordinates.h"
#include "formats/point_values.h"
#include "formats/route_points.h"

namespace vialtrex {

namespace {

constexpr int kPointsPerRecord = 50;
constexpr int kLastRouteRecord = 100;

// Route and point numbers are right-aligned in three characters; longer
// numbers are written in full.
std::string RightAligned3(int number) {
  std::string digits = DecimalText(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
  return digits;
}

void WriteRouteRecord(LineSink& sink, int number, bool first) {
  sink.Line("R,", RightAligned3(number), ",R", DecimalText(number), "              ,,",
            first ? "255" : "16711680");
}

}  // namespace

bool IsOziRoute(std::string_view first, std::string_view) {
  return Contains(first, "OziExplorer Route");
}

void ReadOziRoute(Workspace& ws) {
  ws.Routes.SetRowCount(2);
  ws.Points.SetRowCount(2);
  ws.PointExtras.clear();
  int nextRoute = 1;
  int nextPoint = 1;
  bool pending = false;
  std::string number, name, comment;  // of the pending route

  LineBuffer buffer;
  for (std::size_t i = 0; i < ws.FileLines.size(); ++i) {
    // The line brought to the width; a record whose fields all end at a
    // comma reads the same from the line as it is.
    const std::string_view raw = ws.FileLines[i];
    const char first = raw.empty() ? ' ' : raw[0];
    if (i == 0) {
      ws.VersionText = Trim(buffer.Fix(raw));
    } else if (i == 1) {
      ws.DatumText = Trim(buffer.Fix(raw));
    } else if (i <= 3) {
      continue;
    } else if (first == 'R') {
      // A later "R" replaces a route that no point has claimed yet.
      std::array<std::string_view, 4> field;
      if (!CutFields(raw, field.data(), field.size())) {
        CutFields(buffer.Fix(raw), field.data(), field.size());
      }
      number = field[1];
      name = field[2];
      comment = field[3];
      pending = true;
    } else if (first == 'W') {
      if (pending) {
        ws.Routes.GrowFor(nextRoute);
        ws.Routes.SetCell(1, nextRoute, number);
        ws.Routes.SetCell(2, nextRoute, name);
        ws.Routes.SetCell(3, nextRoute, comment);
        ++nextRoute;
        pending = false;
      }
      // Of the sixteen fields a record is cut into, none after field 13
      // is used, and cutting fewer changes none before it.
      std::array<std::string_view, 14> field;
      if (!CutFields(raw, field.data(), field.size())) {
        CutFields(buffer.Fix(raw), field.data(), field.size());
      }
      CheckCoordinates(ws, field[5], field[6]);
      ws.Points.GrowFor(nextPoint);
      ws.Points.SetCells(1, nextPoint,
                         {field[1], field[2], field[4], field[5], field[6], field[13]});
      SetPointExtra(ws, nextPoint, {}, OziPointTime(field[7]));
      ++nextPoint;
    }
  }
}

void WriteOziRoutes(Workspace& ws, const PathParts& source) {
  const RoutePoints routePoints(ws.Points);
  const std::string datum(Trim(ws.DatumText));
  std::size_t changed = 0;
  std::size_t lostAltitudes = 0;
  WriteRouteOutputs(ws, source, "Ozi", [&](int row, LineSink& sink) {
    sink.Line("OziExplorer Route File Version 1.0");
    sink.Line(datum);
    sink.Line("Reserved 1");
    sink.Line("Reserved 2");
    int route = 0;
    int point = 1;
    WriteRouteRecord(sink, route, true);
    ++route;
    const std::string_view routeName = Trim(ws.Routes.Cell(2, row));
    const std::string_view routeComment = Trim(ws.Routes.Cell(3, row));
    if (ws.ExtrasFromGpx || !routeName.empty() || !routeComment.empty()) {
      // A route whose source names it: the record of its first points
      // carries the name and the comment.
      sink.Append("R,");
      sink.Append(RightAligned3(route));
      sink.Append(1, ',');
      AppendOziText(sink, routeName, changed);
      sink.Append(1, ',');
      AppendOziText(sink, routeComment, changed);
      sink.Append(",16711680");
      sink.EndLine();
    } else {
      WriteRouteRecord(sink, route, false);
    }
    for (const int w : routePoints.Of(Trim(ws.Routes.Cell(1, row)))) {
      const std::string number = RightAligned3(point);
      sink.Append("W,");
      sink.Append(RightAligned3(route));
      sink.Append(1, ',');
      sink.Append(number);
      sink.Append(1, ',');
      sink.Append(number);
      sink.Append(1, ',');
      // The name filled up with blanks to 16 characters; a longer one is
      // written whole.
      const std::string_view name = Trim(ws.Points.Cell(3, w));
      AppendOziText(sink, name, changed);
      if (name.size() < 16) sink.Append(16 - name.size(), ' ');
      // Six decimals are OziExplorer's own precision; cutting the text
      // instead would put a point up to 10 m off.
      sink.Append(",  ");
      sink.Append(SixDecimals(ws.Points.Cell(4, w)));
      sink.Append(",  ");
      sink.Append(SixDecimals(ws.Points.Cell(5, w)));
      sink.Append(1, ',');
      AppendOziDate(sink, ws, w, kOziRoutePointDate);
      // Other sources' route points reach the waypoint file written beside
      // this one, with their altitudes; a GPX's do not.
      if (const PointExtra* extra = ExtraOf(ws, w);
          ws.ExtrasFromGpx && extra != nullptr && !extra->altitude.empty()) {
        ++lostAltitudes;
      }
      sink.Append(", 0, 0, 3,         0,     65535,");
      AppendOziText(sink, Trim(ws.Points.Cell(6, w)), changed);
      sink.Append(", 0, 0");
      sink.EndLine();
      // A route record holds at most 50 points: the next one opens at once.
      if (++point > kPointsPerRecord) {
        point = 1;
        ++route;
        WriteRouteRecord(sink, route, false);
      }
    }
    for (int rest = route + 1; rest <= kLastRouteRecord; ++rest)
      WriteRouteRecord(sink, rest, false);
  });
  ReportOziTextChanged(ws, changed);
  if (lostAltitudes > 0) {
    ws.Warnings.push_back({Warning::Kind::RouteAltitudesLost, ws.CurrentFile, lostAltitudes, {}});
  }
}

}  // namespace vialtrex
