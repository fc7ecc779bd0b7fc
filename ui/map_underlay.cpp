/*
 * Reads a calibrated map image and draws it bent to fit the map pane. Load settles what doesn't
 * depend on the view: the copy of the image, its halved versions, and a grid of corners taken from
 * image pixels to degrees, to WGS 84 and on to the unit square. Draw then only has to turn those
 * corners into screen positions, pick a version and warp it cell by cell. Image and mesh are both
 * divided into kCells parts a side, so one mesh serves a copy of any size.
 */
#include "ui/map_underlay.h"

#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "formats/datum_shift.h"
#include "ui/host_path.h"

namespace vialtrex::ui {

namespace {

constexpr int kReadLimitMb = 1024;

}  // namespace

// The old limit is kept before it is raised, and the destructor puts it back: 256 becomes 1024 and
// then 256 again, while 2048 stays as it is. Two of these alive together must end in reverse
// order, or the wrong value is left behind.
MapUnderlay::ReadLimit::ReadLimit() : old_(QImageReader::allocationLimit()) {
  QImageReader::setAllocationLimit(std::max(old_, kReadLimitMb));
}

MapUnderlay::ReadLimit::~ReadLimit() { QImageReader::setAllocationLimit(old_); }

std::unique_ptr<MapUnderlay> MapUnderlay::Load(const MapToDraw& map, QString& why) {
  const QString name = ShownPath(BareName(map.calibration.image));
  if (map.imagePath.empty()) {
    why = QString::fromUtf8("no está su imagen «%1» a su lado").arg(name);
    return nullptr;
  }
  // Checked before the image is opened, so that a calibration of no use costs no decoding.
  const std::optional<PixelFit> fit = PixelFit::For(map.calibration);
  if (!fit) {
    why = QString::fromUtf8("su calibración no sitúa la imagen");
    return nullptr;
  }
  QImageReader reader(ShownPath(map.imagePath));
  // The calibration counts the pixels as they are stored.
  reader.setAutoTransform(false);
  QSize size = reader.size();
  // Some formats don't tell their size before decoding; the map's own figures then stand in.
  if (!size.isValid() && map.width > 0 && map.height > 0) {
    size = QSize(int(map.width), int(map.height));
  }
  // The root spreads the reduction over both sides, keeping the proportions: 16384 by 8192 is 16
  // times too many pixels, so the scale is 0.25 and the copy 4096 by 2048. `size` itself stays the
  // full one, as the calibration counts in its pixels.
  if (size.isValid() && qint64(size.width()) * size.height() > kMostPixels) {
    const double scale = std::sqrt(double(kMostPixels) / (double(size.width()) * size.height()));
    reader.setScaledSize(
        QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))));
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    why = QString::fromUtf8("no se pudo leer su imagen «%1»: %2").arg(name, reader.errorString());
    return nullptr;
  }
  // No size known means no scaled read was asked for, so the image read is the full one.
  if (!size.isValid()) size = image.size();

  auto underlay = std::make_unique<MapUnderlay>();
  underlay->path_ = map.path;
  underlay->imageSize_ = size;
  underlay->levels_.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  // A copy is halved only while both sides exceed 32 pixels, so no half falls below 16 and a cell
  // still has a pixel to show. 4096 by 2048 ends at 64 by 32.
  while (underlay->levels_.back().width() > 2 * kCells &&
         underlay->levels_.back().height() > 2 * kCells) {
    const QImage& last = underlay->levels_.back();
    underlay->levels_.push_back(last.scaled(last.width() / 2, last.height() / 2,
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  const std::optional<WgsShift> shift = WgsShift::ForDatum(map.calibration.datum);
  for (int row = 0; row <= kCells; ++row) {
    for (int column = 0; column <= kCells; ++column) {
      const std::optional<Degrees> at = fit->DegreesAt(double(size.width()) * column / kCells,
                                                       double(size.height()) * row / kCells);
      if (!at || std::fabs(at->latitude) > 90) {
        // An empty corner still takes its place, as Draw finds corners by row * (kCells + 1) +
        // column.
        underlay->corners_.emplace_back();
        underlay->placed_.push_back(false);
        continue;
      }
      // The pane's lines are on WGS 84, as every GPS gives them.
      const Degrees wgs = shift ? shift->ToWgs84(at->latitude, at->longitude) : *at;
      const WorldPoint corner = Project(wgs.latitude, wgs.longitude);
      underlay->corners_.push_back(corner);
      underlay->placed_.push_back(true);
      underlay->bounds_.Add(corner);
    }
  }
  // Still empty when not one corner could be placed.
  if (underlay->bounds_.Empty()) {
    why = QString::fromUtf8("su calibración no sitúa la imagen");
    return nullptr;
  }
  return underlay;
}

void MapUnderlay::Draw(QPainter& painter, const Viewport& view, double opacity) const {
  if (opacity <= 0 || levels_.empty()) return;
  painter.save();
  // The caller's own transform, to be applied after each cell's warp.
  const QTransform base = painter.worldTransform();
  painter.setOpacity(opacity);
  // Cells that meet edge to edge: smoothing inside, none at the edges,
  // which would show the seams.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QRectF shown(0, 0, view.Width(), view.Height());
  const auto corner = [&](int column, int row) {
    const WorldPoint& point = corners_[std::size_t(row * (kCells + 1) + column)];
    return QPointF(view.ScreenX(point.x), view.ScreenY(point.y));
  };
  // The copy whose pixels are no smaller than the screen's: the whole
  // image's diagonal on screen against each copy's.
  const QPointF diagonal = corner(kCells, kCells) - corner(0, 0);
  const double onScreen = std::hypot(diagonal.x(), diagonal.y());
  std::size_t level = 0;
  // Goes down while the next copy still covers the screen's diagonal. With diagonals of 4579, 2290
  // and 1145 pixels and 1500 on screen, it stops at the second.
  while (level + 1 < levels_.size()) {
    const QImage& next = levels_[level + 1];
    if (std::hypot(next.width(), next.height()) < onScreen) break;
    ++level;
  }
  const QImage& image = levels_[level];
  const double cellWidth = double(image.width()) / kCells;
  const double cellHeight = double(image.height()) / kCells;
  for (int row = 0; row < kCells; ++row) {
    for (int column = 0; column < kCells; ++column) {
      const auto placed = [&](int c, int r) { return placed_[std::size_t(r * (kCells + 1) + c)]; };
      if (!placed(column, row) || !placed(column + 1, row) || !placed(column, row + 1) ||
          !placed(column + 1, row + 1)) {
        continue;
      }
      QPolygonF target;
      // Clockwise from the top left, the same order as `from` below; quadToQuad pairs the corners
      // by position.
      target << corner(column, row) << corner(column + 1, row) << corner(column + 1, row + 1)
             << corner(column, row + 1);
      if (!target.boundingRect().intersects(shown)) continue;
      const QRectF source(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
      QPolygonF from;
      from << source.topLeft() << source.topRight() << source.bottomRight() << source.bottomLeft();
      QTransform warp;
      // Four corners that allow no projective transform leave the cell undrawn.
      if (!QTransform::quadToQuad(from, target, warp)) continue;
      painter.setWorldTransform(warp * base);
      // Drawn at its own pixel coordinates; the world transform alone carries it to the screen.
      painter.drawImage(source, image, source);
    }
  }
  painter.restore();
}

}  // namespace vialtrex::ui
