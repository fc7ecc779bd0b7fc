// The user's calibrated map under the lines of the map pane: its image,
// read once (a large one as a smaller copy), warped into the pane's Web
// Mercator by a mesh of cells, each drawn with the projective transform
// that puts its four corners where the calibration places them. Halved
// copies, made once, serve the zooms that show it smaller: drawn from the
// whole, a scan's thin lines would break up.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "conversion/calibrated_maps.h"
#include "ui/map_projection.h"

class QPainter;

namespace vialtrex::ui {

class MapUnderlay {
 public:
  // The most pixels of the copy drawn: a scan larger than this is read
  // scaled down, once, so that every frame stays quick.
  static constexpr qint64 kMostPixels = 8 * 1024 * 1024;
  // Cells of the mesh along each side of the image: the calibrations'
  // projections bend little over a sixteenth of a map.
  static constexpr int kCells = 16;

  // Nothing, and the reason in Spanish, when the image cannot be read or
  // its pixels placed. Any thread may load; see ReadLimit.
  static std::unique_ptr<MapUnderlay> Load(const MapToDraw& map, QString& why);

  // Qt's guard against huge images is 256 MB for the whole program; a scan
  // read whole before it is scaled (PNG, TIFF) may take more for a moment.
  // Held by the window's thread around a load, as the guard is Qt's
  // global.
  class ReadLimit {
   public:
    ReadLimit();
    ~ReadLimit();
    ReadLimit(const ReadLimit&) = delete;
    ReadLimit& operator=(const ReadLimit&) = delete;

   private:
    int old_;
  };

  // Under everything else, at `opacity` (0 to 1).
  void Draw(QPainter& painter, const Viewport& view, double opacity) const;
  const WorldBox& Bounds() const { return bounds_; }
  const std::string& Path() const { return path_; }
  // The size of the image as read, and of the copy drawn.
  QSize ImageSize() const { return imageSize_; }
  QSize DrawnSize() const { return levels_.front().size(); }

 private:
  std::string path_;
  std::vector<QImage> levels_;  // the copy, then each half the one before
  QSize imageSize_;
  // (kCells + 1)² corners, row by row; a corner the projection cannot
  // place leaves its cells out.
  std::vector<WorldPoint> corners_;
  std::vector<bool> placed_;
  WorldBox bounds_;
};

}  // namespace vialtrex::ui
