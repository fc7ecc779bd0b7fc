// The map pane: what the last command read, drawn on a Web Mercator
// graticule with Qt's painter alone (no tiles, no network). Routes are
// lines with a mark at each point, tracks lines broken between their
// segments, waypoints marks with their names.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "conversion/geo_lines.h"
#include "ui/map_projection.h"

namespace vialtrex::ui {

class MapUnderlay;

class MapView final : public QWidget {
  Q_OBJECT

 public:
  explicit MapView(QWidget* parent = nullptr);
  ~MapView() override;

  // Replaces what is drawn and fits the view to it.
  void SetLines(std::vector<GeoLine> lines);
  const std::vector<GeoLine>& Lines() const { return lines_; }

  // The user's calibrated map, drawn under everything else (null: none),
  // and how opaque (0 to 1). With no lines, fitting shows the whole map.
  void SetUnderlay(std::shared_ptr<const MapUnderlay> underlay);
  const MapUnderlay* Underlay() const { return underlay_.get(); }
  void SetUnderlayOpacity(double opacity);

  // Fits the view to everything drawn ("Ajustar").
  void FitAll();
  // Marks the point of that row of the point table and centres it; -1
  // marks none.
  void SelectRow(std::int64_t row);
  std::int64_t SelectedRow() const { return selectedRow_; }
  // Draws that line (an index into Lines()) stronger; -1 none.
  void HighlightLine(int line);

  Viewport& View() { return view_; }
  // Where a point in degrees is on the widget now.
  QPointF ToScreen(double latitude, double longitude) const;
  // The row of the point drawn nearest to `at`, within a few pixels; -1
  // when there is none.
  std::int64_t RowAt(QPointF at) const;

  // The whole picture, as on screen, onto any painter of the widget's size.
  void Draw(QPainter& painter, QSize size);

 signals:
  void rowClicked(qint64 row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Shape;
  void DrawGraticule(QPainter& painter, QSize size) const;
  void DrawScale(QPainter& painter, QSize size) const;
  void DrawLine(QPainter& painter, Shape& shape, bool strong, const QColor& routeColour);
  void DrawWaypoints(QPainter& painter, Shape& shape, QSize size) const;

  std::vector<GeoLine> lines_;
  std::vector<std::unique_ptr<Shape>> shapes_;
  WorldBox bounds_;
  Viewport view_;
  std::int64_t selectedRow_ = -1;
  int highlighted_ = -1;
  QPointF pressedAt_;
  QPointF draggedTo_;
  bool dragging_ = false;
  bool fitPending_ = true;
  std::shared_ptr<const MapUnderlay> underlay_;
  double underlayOpacity_ = 0.7;
};

}  // namespace vialtrex::ui
