// Altitude against distance along one route or track, below the map, with
// the selected point marked.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "conversion/geo_lines.h"

namespace vialtrex::ui {

class ProfileView final : public QWidget {
  Q_OBJECT

 public:
  explicit ProfileView(QWidget* parent = nullptr);

  // The line's distances along it in metres, one per point; an empty
  // line clears the profile.
  void SetLine(const GeoLine* line, std::vector<double> along);
  // Marks the point of that row of the point table, if the line has it.
  void SelectRow(std::int64_t row);
  bool HasProfile() const { return line_ != nullptr && hasAltitude_; }

  void Draw(QPainter& painter, QSize size) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const GeoLine* line_ = nullptr;
  std::vector<double> along_;
  bool hasAltitude_ = false;
  double lowest_ = 0;
  double highest_ = 0;
  std::int64_t selectedRow_ = -1;
};

}  // namespace vialtrex::ui
