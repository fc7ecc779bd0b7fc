// Where points go on the map: Web Mercator onto a unit square, the view's
// window onto it, and the points worth drawing at a given zoom. Plain
// arithmetic, so that it can be checked without a window.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace vialtrex::ui {

// x from 0 (180º W) to 1 (180º E), y from 0 (north) to 1 (south).
struct WorldPoint {
  double x = 0;
  double y = 0;
};

// Latitudes beyond ±85.0511º, which Web Mercator leaves out, are drawn at
// the edge.
WorldPoint Project(double latitude, double longitude);
void Unproject(WorldPoint point, double& latitude, double& longitude);

// Metres of the ground in one unit of the square at a latitude.
double MetresPerUnit(double latitude);

struct WorldBox {
  double left = 1, top = 1, right = 0, bottom = 0;  // empty until a point is added
  bool Empty() const { return left > right; }
  void Add(WorldPoint point);
  void Add(const WorldBox& box);
};

class Viewport {
 public:
  // Pixels per unit of the square: the whole world 256 pixels wide at the
  // least, one centimetre a pixel at the most.
  static constexpr double kMinScale = 256;
  static constexpr double kMaxScale = 4.0e9;

  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  double Scale() const { return scale_; }
  WorldPoint Centre() const { return centre_; }
  void SetCentre(WorldPoint centre) { centre_ = centre; }

  double ScreenX(double x) const { return (x - centre_.x) * scale_ + width_ / 2.0; }
  double ScreenY(double y) const { return (y - centre_.y) * scale_ + height_ / 2.0; }
  WorldPoint ToWorld(double screenX, double screenY) const;

  // The box fills the view less `margin` pixels all round; a single point
  // (or a box of no size) is shown at a zoom of a few hundred metres.
  void Fit(const WorldBox& box, int margin);
  // The world point under (screenX, screenY) stays there.
  void ZoomAt(double factor, double screenX, double screenY);
  void PanPixels(double dx, double dy);

 private:
  int width_ = 1;
  int height_ = 1;
  double scale_ = kMinScale;
  WorldPoint centre_{0.5, 0.5};
};

// The points of a line worth drawing at each zoom: one that lies within a
// pixel of the last one kept adds nothing to the picture. Computed once
// per zoom level (a power of two of the scale) and kept; the first and
// last points of every segment always stay.
class LevelOfDetail {
 public:
  // `segmentStarts[i]` tells whether point i starts a segment (the first
  // always does). Both must outlive this object and keep their size.
  LevelOfDetail(std::span<const WorldPoint> points, const std::vector<bool>& segmentStarts);
  // The list stays valid as long as this object: a level built later
  // leaves the earlier ones where they are.
  const std::vector<std::uint32_t>& PointsAt(double scale);

 private:
  std::span<const WorldPoint> points_;
  const std::vector<bool>& segmentStarts_;
  std::deque<std::vector<std::uint32_t>> levels_;
  std::vector<bool> built_;
};

}  // namespace vialtrex::ui
