/*
 * Turns degrees into Web Mercator positions on a square world of side 1, x growing eastward and y
 * southward, and those into pixels. A WorldBox gathers positions, Viewport::Fit makes a centre and
 * a scale in pixels per world unit from it, and LevelOfDetail picks the points worth drawing at
 * that scale, keeping each level once built.
 */
#include "ui/map_projection.h"

#include <algorithm>
#include <cmath>

#include "core/speed/in_blocks.h"

namespace vialtrex::ui {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Here y reaches 0 or 1, which makes the world square.
constexpr double kMaxLatitude = 85.05112877980659;
constexpr double kEquator = 2 * kPi * 6378137.0;  // metres, the sphere Web Mercator uses

// Scale 1000 gives level 9, as 512 is the power of two below it; scales under 1 give 0.
int LevelOf(double scale) { return std::max(0, static_cast<int>(std::floor(std::log2(scale)))); }

}  // namespace

// Degrees (0, 0) give (0.5, 0.5). The clamp holds off the poles, where y runs to infinity;
// longitude is not wrapped.
WorldPoint Project(double latitude, double longitude) {
  const double phi = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * kPi / 180;
  return {(longitude + 180) / 360, (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / kPi) / 2};
}

void Unproject(WorldPoint point, double& latitude, double& longitude) {
  longitude = point.x * 360 - 180;
  latitude = std::atan(std::sinh(kPi * (1 - 2 * point.y))) * 180 / kPi;
}

// About 40075 km at the equator, half that at 60 degrees.
double MetresPerUnit(double latitude) { return kEquator * std::cos(latitude * kPi / 180); }

void WorldBox::Add(WorldPoint point) {
  left = std::min(left, point.x);
  right = std::max(right, point.x);
  top = std::min(top, point.y);
  bottom = std::max(bottom, point.y);
}

void WorldBox::Add(const WorldBox& box) {
  if (box.Empty()) return;
  Add(WorldPoint{box.left, box.top});
  Add(WorldPoint{box.right, box.bottom});
}

void Viewport::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

WorldPoint Viewport::ToWorld(double screenX, double screenY) const {
  return {centre_.x + (screenX - width_ / 2.0) / scale_,
          centre_.y + (screenY - height_ / 2.0) / scale_};
}

void Viewport::Fit(const WorldBox& box, int margin) {
  if (box.Empty()) {
    centre_ = {0.5, 0.5};
    scale_ = kMinScale;
    return;
  }
  centre_ = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const double roomX = std::max(1, width_ - 2 * margin);
  const double roomY = std::max(1, height_ - 2 * margin);
  const double spanX = box.right - box.left;
  const double spanY = box.bottom - box.top;
  // About 500 m across for a single point.
  double scale = kEquator / 500 * roomX;
  // A span of 0 would divide by zero. The smaller scale wins, so both directions fit.
  if (spanX > 0) scale = std::min(scale, roomX / spanX);
  if (spanY > 0) scale = std::min(scale, roomY / spanY);
  scale_ = std::clamp(scale, kMinScale, kMaxScale);
}

// The place under the cursor stays there. Width 800, centre 0.5, scale 1000, x 600: the place is
// 0.7, and doubling the scale moves the centre to 0.6.
void Viewport::ZoomAt(double factor, double screenX, double screenY) {
  const WorldPoint fixed = ToWorld(screenX, screenY);
  scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
  centre_ = {fixed.x - (screenX - width_ / 2.0) / scale_,
             fixed.y - (screenY - height_ / 2.0) / scale_};
}

// Dragging right moves the centre left, so the picture follows the hand.
void Viewport::PanPixels(double dx, double dy) {
  centre_.x -= dx / scale_;
  centre_.y -= dy / scale_;
}

LevelOfDetail::LevelOfDetail(std::span<const WorldPoint> points,
                             const std::vector<bool>& segmentStarts)
    : points_(points), segmentStarts_(segmentStarts) {}

const std::vector<std::uint32_t>& LevelOfDetail::PointsAt(double scale) {
  const int level = LevelOf(scale);
  if (static_cast<std::size_t>(level) >= levels_.size()) {
    levels_.resize(static_cast<std::size_t>(level) + 1);
    built_.resize(static_cast<std::size_t>(level) + 1);
  }
  std::vector<std::uint32_t>& kept = levels_[static_cast<std::size_t>(level)];
  // A flag of its own, as a level built from no points is empty too.
  if (built_[static_cast<std::size_t>(level)]) return kept;
  built_[static_cast<std::size_t>(level)] = true;
  // The level's scale is at most the view's and at least half of it: half
  // a pixel at the level's scale is at most one at the view's.
  const double step = 0.5 / std::ldexp(1.0, level);
  const double step2 = step * step;
  const std::size_t count = points_.size();
  // A block at a time on several cores, each block from its own first
  // point: a million points are thinned before the first picture.
  std::vector<std::vector<std::uint32_t>> blocks(BlockCount(count));
  ForEachBlock(count, [&](std::size_t block, std::size_t first, std::size_t end) {
    std::vector<std::uint32_t>& out = blocks[block];
    for (std::size_t i = first; i < end; ++i) {
      // Both ends of each segment are kept, and each block's first point, so out.back() has
      // something to return. The count is tested before i + 1 is looked up.
      const bool ends = i == first || segmentStarts_[i] || i + 1 == count || segmentStarts_[i + 1];
      if (!ends) {
        const WorldPoint& last = points_[out.back()];
        const double dx = points_[i].x - last.x;
        const double dy = points_[i].y - last.y;
        // Measured from the last point kept, not the one before, so many tiny steps still add up.
        if (dx * dx + dy * dy < step2) continue;
      }
      out.push_back(static_cast<std::uint32_t>(i));
    }
  });
  std::size_t total = 0;
  for (const std::vector<std::uint32_t>& out : blocks) total += out.size();
  kept.reserve(total);
  // Joined in block order, the indices stay ascending.
  for (const std::vector<std::uint32_t>& out : blocks)
    kept.insert(kept.end(), out.begin(), out.end());
  return kept;
}

}  // namespace vialtrex::ui
