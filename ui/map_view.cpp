/*
 * Draws lines of geographic points as a map that can be dragged and zoomed, and turns clicks back
 * into rows. SetLines projects the points once onto the unit square, one Shape to a line; from
 * then on drawing and picking go through view_, which takes that square to widget pixels. The
 * input handlers move view_ and ask for a repaint, and paintEvent runs Draw, which paints from
 * back to front. Lines, waypoints and RowAt use the same thinned list of points for the current
 * scale, so a click is matched against the points kept for drawing.
 */
#include "ui/map_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/speed/in_blocks.h"
#include "ui/cp1252.h"
#include "ui/map_underlay.h"

namespace vialtrex::ui {

namespace {

const QColor kBackground(245, 243, 236);
const QColor kGraticule(210, 206, 196);
const QColor kGraticuleText(110, 106, 96);
const QColor kTrack(200, 40, 40);
const QColor kWaypoint(230, 120, 20);
const QColor kSelected(220, 0, 120);
const QColor kMarkFill(255, 255, 255);

constexpr double kMarkRadius = 3.5;
// How far from a point, in pixels, a click still picks it.
constexpr double kPickPixels = 7;
// Points beyond this many pixels off the view are not worth a line to.
constexpr double kClipMargin = 16;
// Above the first count of kept points a line gets a thin, plain pen; above the second count of
// marks no waypoint names are drawn.
constexpr std::size_t kDensePoints = 3000;
constexpr std::size_t kMostNamed = 400;

QString DegreesText(double value, double step, char positive, char negative) {
  int decimals = 0;
  while (decimals < 4 && std::fabs(step * std::pow(10.0, decimals) -
                                   std::round(step * std::pow(10.0, decimals))) > 1e-9) {
    ++decimals;
  }
  QString number = QString::number(std::fabs(value), 'f', decimals);
  number.replace(QLatin1Char('.'), QLatin1Char(','));
  // Adding up steps may miss zero by a hair; within 1e-12 it counts as zero and gets no letter.
  const char side = value > 1e-12 ? positive : value < -1e-12 ? negative : ' ';
  QString text = number + QString::fromUtf8("º");
  if (side != ' ') {
    text += QLatin1Char(' ');
    text += QLatin1Char(side);
  }
  return text;
}

// The finest step that cuts the span into six parts or fewer: for 3.2 degrees, 0.5 would give 6.4,
// so the answer is 1.
double GraticuleStep(double span) {
  static const double kSteps[] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01,
                                  0.02,   0.05,   0.1,    0.2,   0.5,   1,     2,
                                  5,      10,     15,     30,    45,    90};
  for (const double step : kSteps) {
    if (span / step <= 6) return step;
  }
  return 90;
}

// Routes one after the other in colours apart, so that two that meet can
// be told apart.
QColor RouteColour(std::size_t index) {
  // The index is the line's place among all lines, tracks and waypoints included; the seventh
  // takes the first colour again.
  static const QColor kRoutes[] = {{30, 90, 200}, {0, 140, 120}, {150, 60, 190},
                                   {200, 110, 0}, {60, 60, 60},  {0, 150, 220}};
  return kRoutes[index % std::size(kRoutes)];
}

}  // namespace

// One line made ready to draw. `line.points`, `world` and `starts` share their indexes. `lod`
// refers to `world` and `starts` inside this object, so a Shape must not be moved or copied, nor
// those two resized once it exists.
struct MapView::Shape {
  explicit Shape(const GeoLine& source) : line(source) {
    const std::size_t count = line.points.size();
    world.resize(count);
    starts.resize(count);
    // Projected a block at a time on several cores, each block's box
    // apart; the blocks of `starts` are words of their own.
    std::vector<WorldBox> boxes(BlockCount(count));
    // Cores setting bits in one word of a vector<bool> would overwrite each other's, so a block
    // must span whole words. Each block also writes only its own box, and the boxes are joined
    // afterwards on one thread.
    ForEachBlock(count, [&](std::size_t block, std::size_t first, std::size_t end) {
      WorldBox box;
      for (std::size_t i = first; i < end; ++i) {
        const GeoPoint& point = line.points[i];
        world[i] = Project(point.latitude, point.longitude);
        starts[i] = i == 0 || point.newSegment;
        box.Add(world[i]);
      }
      boxes[block] = box;
    });
    for (const WorldBox& box : boxes) bounds.Add(box);
    lod.emplace(world, starts);
    for (const std::string& name : line.pointNames) labels.push_back(DecodeCp1252(name));
  }
  // Owned by MapView::lines_, which must outlive the shape.
  const GeoLine& line;
  std::vector<WorldPoint, TouchedAllocator<WorldPoint>> world;
  std::vector<bool> starts;
  WorldBox bounds;
  std::optional<LevelOfDetail> lod;  // over `world` once it is filled
  std::vector<QString> labels;
};

MapView::MapView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MapView"));
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(160, 120);
  // Qt won't clear the widget before painting, so Draw has to fill the whole of it, as its
  // fillRect does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::OpenHandCursor);
  setAccessibleName(QStringLiteral("Mapa"));
  view_.SetSize(width(), height());
}

// Defined here because destroying the unique_ptrs needs the whole of Shape, which the header only
// declares.
MapView::~MapView() = default;

void MapView::SetLines(std::vector<GeoLine> lines) {
  // The shapes go first, as they refer to the lines about to be replaced.
  shapes_.clear();
  lines_ = std::move(lines);
  bounds_ = {};
  for (const GeoLine& line : lines_) {
    shapes_.push_back(std::make_unique<Shape>(line));
    bounds_.Add(shapes_.back()->bounds);
  }
  // Both refer to the old lines and would mark something unrelated in the new ones.
  selectedRow_ = -1;
  highlighted_ = -1;
  FitAll();
}

void MapView::FitAll() {
  view_.SetSize(width(), height());
  // The underlay's bounds count only when there are no points at all; with lines present the view
  // fits them alone, however large the map.
  view_.Fit(bounds_.Empty() && underlay_ ? underlay_->Bounds() : bounds_, 24);
  update();
}

void MapView::SetUnderlay(std::shared_ptr<const MapUnderlay> underlay) {
  // The view stays where it is; showing the whole map takes a call to FitAll.
  underlay_ = std::move(underlay);
  update();
}

void MapView::SetUnderlayOpacity(double opacity) {
  underlayOpacity_ = std::clamp(opacity, 0.0, 1.0);
  update();
}

QPointF MapView::ToScreen(double latitude, double longitude) const {
  const WorldPoint point = Project(latitude, longitude);
  return {view_.ScreenX(point.x), view_.ScreenY(point.y)};
}

// Changes the centre but not the zoom. A negative row, or one that no line has, leaves the view in
// place. The break ends the search of one line only, so when several hold the row the last of them
// is centred.
void MapView::SelectRow(std::int64_t row) {
  selectedRow_ = row;
  if (row >= 0) {
    for (const auto& shape : shapes_) {
      const GeoPoints& points = shape->line.points;
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].row == row) {
          view_.SetCentre(shape->world[i]);
          break;
        }
      }
    }
  }
  update();
}

void MapView::HighlightLine(int line) {
  highlighted_ = line;
  update();
}

std::int64_t MapView::RowAt(QPointF at) const {
  std::int64_t best = -1;
  // Distances are compared squared, which spares the root: the limit is 49, and a point 3 and 4
  // pixels away counts 25. On a tie the later point wins.
  double bestDistance = kPickPixels * kPickPixels;
  for (const auto& shape : shapes_) {
    // May build the level for this zoom, even from a const method: const does not reach through
    // the unique_ptr.
    const std::vector<std::uint32_t>& kept = shape->lod->PointsAt(view_.Scale());
    for (const std::uint32_t i : kept) {
      const double dx = view_.ScreenX(shape->world[i].x) - at.x();
      const double dy = view_.ScreenY(shape->world[i].y) - at.y();
      const double distance = dx * dx + dy * dy;
      if (distance <= bestDistance) {
        bestDistance = distance;
        best = shape->line.points[i].row;
      }
    }
  }
  return best;
}

void MapView::Draw(QPainter& painter, QSize size) {
  // Picking and zooming use this size too, so painting at another size than the widget's would put
  // them out.
  view_.SetSize(size.width(), size.height());
  painter.fillRect(QRect(QPoint(0, 0), size), kBackground);
  if (underlay_) underlay_->Draw(painter, view_, underlayOpacity_);
  painter.setRenderHint(QPainter::Antialiasing, true);
  DrawGraticule(painter, size);
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    if (shapes_[i]->line.kind != GeoLine::Kind::Waypoints) {
      DrawLine(painter, *shapes_[i], int(i) == highlighted_, RouteColour(i));
    }
  }
  // After the routes and tracks, so that no line crosses a mark or a name.
  for (const auto& shape : shapes_) {
    if (shape->line.kind == GeoLine::Kind::Waypoints) DrawWaypoints(painter, *shape, size);
  }
  // Searches all the points rather than the thinned ones, so the ring shows even where the zoom
  // has dropped its point. Each point that carries the row gets one.
  if (selectedRow_ >= 0) {
    for (const auto& shape : shapes_) {
      const GeoPoints& points = shape->line.points;
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].row != selectedRow_) continue;
        painter.setPen(QPen(kSelected, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(
            QPointF(view_.ScreenX(shape->world[i].x), view_.ScreenY(shape->world[i].y)), 7, 7);
      }
    }
  }
  DrawScale(painter, size);
}

void MapView::DrawGraticule(QPainter& painter, QSize size) const {
  double north = 0, west = 0, south = 0, east = 0;
  Unproject(view_.ToWorld(0, 0), north, west);
  Unproject(view_.ToWorld(size.width(), size.height()), south, east);
  // A view wider than the world would otherwise number meridians past 180.
  west = std::max(west, -180.0);
  east = std::min(east, 180.0);
  const double step = GraticuleStep(std::max(east - west, north - south));
  painter.setPen(QPen(kGraticule, 1));
  QFont font = painter.font();
  font.setPointSizeF(7.5);
  // Never put back: waypoint names and the scale's text are drawn later in this font.
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // Starts at the first multiple of the step inside the view: from -3.74 at a step of 0.5, that is
  // -3.5.
  for (double lon = std::ceil(west / step) * step; lon <= east; lon += step) {
    // In Mercator a meridian is upright, so one point at any latitude gives its x. The half pixel
    // centres the line on a column, or smoothing would smear it over two.
    const double x = std::round(ToScreen(0, lon).x()) + 0.5;
    painter.setPen(QPen(kGraticule, 1));
    painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    painter.setPen(kGraticuleText);
    painter.drawText(QPointF(x + 3, metrics.ascent() + 2), DegreesText(lon, step, 'E', 'O'));
  }
  for (double lat = std::ceil(south / step) * step; lat <= north; lat += step) {
    const double y = std::round(ToScreen(lat, 0).y()) + 0.5;
    painter.setPen(QPen(kGraticule, 1));
    painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
    painter.setPen(kGraticuleText);
    painter.drawText(QPointF(3, y - 3), DegreesText(lat, step, 'N', 'S'));
  }
}

// Mercator stretches with latitude, so the bar holds for the centre of the view. Its length is the
// largest 1, 2 or 5 times a power of ten that fits in 120 pixels or a third of the width. At 3 m a
// pixel and 600 wide the limit is 360 m: 100 is the power, 500 is too long, and 200 gives a bar of
// some 67 pixels.
void MapView::DrawScale(QPainter& painter, QSize size) const {
  double latitude = 0, longitude = 0;
  Unproject(view_.Centre(), latitude, longitude);
  const double metresPerPixel = MetresPerUnit(latitude) / view_.Scale();
  const double most = std::min(120.0, size.width() / 3.0) * metresPerPixel;
  double metres = std::pow(10.0, std::floor(std::log10(most)));
  // Five is tried first, since two fits wherever five does.
  if (metres * 5 <= most) {
    metres *= 5;
  } else if (metres * 2 <= most) {
    metres *= 2;
  }
  const double pixels = metres / metresPerPixel;
  const QString text = metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000)
                                      : QStringLiteral("%1 m").arg(metres);
  const QPointF start(10, size.height() - 12);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(start, start + QPointF(pixels, 0));
  painter.drawLine(start, start - QPointF(0, 5));
  painter.drawLine(start + QPointF(pixels, 0), start + QPointF(pixels, -5));
  painter.drawText(start + QPointF(4, -5), text);
  painter.setRenderHint(QPainter::Antialiasing, true);
}

void MapView::DrawLine(QPainter& painter, Shape& shape, bool strong, const QColor& routeColour) {
  const bool track = shape.line.kind == GeoLine::Kind::Track;
  const QColor colour = track ? kTrack : routeColour;
  const std::vector<std::uint32_t>& kept = shape.lod->PointsAt(view_.Scale());
  // Thousands of points on screen: a hairline, which Qt draws some fifty
  // times faster than a wide line with round joins, and which a line that
  // dense needs no width to be seen.
  const bool dense = kept.size() > kDensePoints;
  // A width of 0 is Qt's cosmetic pen, one pixel wide under any transform.
  painter.setPen(dense ? QPen(colour, strong ? 2 : 0)
                       : QPen(colour, strong ? 4 : 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setRenderHint(QPainter::Antialiasing, !(dense && strong));
  painter.setBrush(Qt::NoBrush);
  const QRectF room(-kClipMargin, -kClipMargin, view_.Width() + 2 * kClipMargin,
                    view_.Height() + 2 * kClipMargin);
  // One bit for each edge a point lies beyond, 0 inside. Two points with a bit in common are both
  // past the same edge, so the step between them can't be seen. Left (1) and right (2) share none,
  // and that step is drawn, as it may cross the view.
  const auto sideOf = [&](const QPointF& p) {
    return (p.x() < room.left() ? 1 : 0) | (p.x() > room.right() ? 2 : 0) |
           (p.y() < room.top() ? 4 : 0) | (p.y() > room.bottom() ? 8 : 0);
  };
  QPolygonF run;
  QPointF previous;
  int previousSide = 0;
  bool first = true;
  for (const std::uint32_t i : kept) {
    const QPointF point(view_.ScreenX(shape.world[i].x), view_.ScreenY(shape.world[i].y));
    const int side = sideOf(point);
    // A new segment, or a step that stays off one side of the view, ends
    // the run drawn so far.
    if (first || shape.starts[i] || (side & previousSide) != 0) {
      if (run.size() > 1) painter.drawPolyline(run);
      run.clear();
      if (side == 0) run.append(point);
    } else {
      if (run.isEmpty()) run.append(previous);
      run.append(point);
    }
    previous = point;
    previousSide = side;
    first = false;
  }
  // The last run has no later point to end it.
  if (run.size() > 1) painter.drawPolyline(run);
  painter.setRenderHint(QPainter::Antialiasing, true);

  if (track) return;
  painter.setPen(QPen(colour, 1.5));
  painter.setBrush(kMarkFill);
  // The marks come after the whole line, so that their white fill covers it.
  for (const std::uint32_t i : kept) {
    const QPointF point(view_.ScreenX(shape.world[i].x), view_.ScreenY(shape.world[i].y));
    if (room.contains(point)) painter.drawEllipse(point, kMarkRadius, kMarkRadius);
  }
}

void MapView::DrawWaypoints(QPainter& painter, Shape& shape, QSize size) const {
  const QRectF room(QPointF(0, 0), QSizeF(size));
  // Wider than the view, so that a mark cut by the edge still shows its visible part.
  const QRectF marked = room.adjusted(-8, -8, 8, 8);
  const QFontMetrics metrics(painter.font());
  // One mark to a cell of a few pixels: more would only cover each other.
  constexpr int kCell = 3;
  // The 8 spare cells cover the margin of 8 pixels at both ends: a width of 300 gives 108 columns,
  // and the furthest point falls in column 105.
  const int columns = size.width() / kCell + 8;
  const int rows = size.height() / kCell + 8;
  std::vector<bool> used(std::size_t(columns) * std::size_t(rows));
  std::vector<std::uint32_t> shown;
  for (const std::uint32_t i : shape.lod->PointsAt(view_.Scale())) {
    const QPointF point(view_.ScreenX(shape.world[i].x), view_.ScreenY(shape.world[i].y));
    if (!marked.contains(point)) continue;
    // Adding 8 keeps the margin's coordinates from going negative. x of 10 and 12 both give column
    // 6, and 13 gives 7; the first point to reach a cell keeps it.
    const std::size_t cell = std::size_t((int(point.y()) + 8) / kCell) * std::size_t(columns) +
                             std::size_t((int(point.x()) + 8) / kCell);
    if (cell >= used.size() || used[cell]) continue;
    used[cell] = true;
    shown.push_back(i);
  }
  painter.setPen(QPen(QColor(90, 50, 10), 1));
  painter.setBrush(kWaypoint);
  for (const std::uint32_t i : shown) {
    const QPointF point(view_.ScreenX(shape.world[i].x), view_.ScreenY(shape.world[i].y));
    painter.drawRect(QRectF(point - QPointF(4, 4), QSizeF(8, 8)));
  }
  // Names where they fit: one that would cover another already drawn is
  // left out, so that a crowd of waypoints still reads. Past a few hundred
  // marks no name would be read anyway.
  if (shown.size() > kMostNamed) return;
  std::vector<QRectF> taken;
  painter.setPen(QColor(40, 40, 40));
  for (const std::uint32_t i : shown) {
    const QPointF point(view_.ScreenX(shape.world[i].x), view_.ScreenY(shape.world[i].y));
    // There may be fewer names than points.
    const QString label = i < shape.labels.size() ? shape.labels[i] : QString();
    if (label.isEmpty() || !room.contains(point)) continue;
    // Starts 7 pixels to the right, clear of the mark, which reaches 4 from its point.
    const QRectF box(point + QPointF(7, -metrics.ascent() / 2.0 - 1),
                     QSizeF(metrics.horizontalAdvance(label) + 2, metrics.height()));
    if (std::any_of(taken.begin(), taken.end(),
                    [&](const QRectF& other) { return other.intersects(box); })) {
      continue;
    }
    taken.push_back(box);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);
  }
}

void MapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, size());
}

void MapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The first resize brings the real size, so the fit waits for it. The old width must be read
  // before SetSize replaces it. Later resizes leave the user's view alone.
  const bool fit = fitPending_ || view_.Width() <= 1;
  view_.SetSize(width(), height());
  if (fit) {
    fitPending_ = false;
    view_.Fit(bounds_.Empty() && underlay_ ? underlay_->Bounds() : bounds_, 24);
  }
}

void MapView::wheelEvent(QWheelEvent* event) {
  // A wheel notch is 120 units, and two notches double the scale: one gives about 1.41, and a
  // touchpad's 30 units about 1.09.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  view_.ZoomAt(std::pow(2.0, steps / 2), event->position().x(), event->position().y());
  update();
  event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressedAt_ = draggedTo_ = event->position();
  dragging_ = false;
  setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPointF at = event->position();
  // A hand that shakes under 4 pixels still clicks. draggedTo_ stays at the press meanwhile, so
  // the first pan makes up the whole distance: pressed at 100, ignored at 102, moved by 5 at 105.
  if (!dragging_ && (at - pressedAt_).manhattanLength() < 4) return;
  dragging_ = true;
  view_.PanPixels(at.x() - draggedTo_.x(), at.y() - draggedTo_.y());
  draggedTo_ = at;
  update();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setCursor(Qt::OpenHandCursor);
  // A drag ends here without picking the point it was let go over.
  if (dragging_) {
    dragging_ = false;
    return;
  }
  const std::int64_t row = RowAt(event->position());
  // Only announced: the row is not marked until someone calls SelectRow.
  if (row >= 0) emit rowClicked(row);
}

void MapView::keyPressEvent(QKeyEvent* event) {
  const double stepX = width() / 8.0;
  const double stepY = height() / 8.0;
  switch (event->key()) {
    case Qt::Key_Plus:
      view_.ZoomAt(2, width() / 2.0, height() / 2.0);
      break;
    case Qt::Key_Minus:
      view_.ZoomAt(0.5, width() / 2.0, height() / 2.0);
      break;
    case Qt::Key_Left:
      // The signs are those of dragging the picture: the left arrow pushes it right, which brings
      // the west into view.
      view_.PanPixels(stepX, 0);
      break;
    case Qt::Key_Right:
      view_.PanPixels(-stepX, 0);
      break;
    case Qt::Key_Up:
      view_.PanPixels(0, stepY);
      break;
    case Qt::Key_Down:
      view_.PanPixels(0, -stepY);
      break;
    default:
      // Other keys go on to Qt, so that the parent widgets may still use them.
      QWidget::keyPressEvent(event);
      return;
  }
  update();
}

bool MapView::event(QEvent* event) {
  if (event->type() == QEvent::NativeGesture) {
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture gives the change in size, not the size: 0.1 means a factor of 1.1.
      view_.ZoomAt(1 + gesture->value(), gesture->position().x(), gesture->position().y());
      update();
      return true;
    }
  }
  // QWidget::event is what calls the paint, mouse and key handlers above, so other events must
  // reach it.
  return QWidget::event(event);
}

}  // namespace vialtrex::ui
