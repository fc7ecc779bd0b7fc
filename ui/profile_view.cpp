/*
 * Draws altitude against distance for one line, scaled to the size it is given. SetLine stores the
 * line with its distances and works out the altitude range once; SelectRow stores the row to mark.
 * Both only ask for a repaint, and paintEvent then hands the widget's painter to Draw, which reads
 * that state and changes none of it. The line itself is borrowed, not copied, so it must stay
 * alive and in place until SetLine is given another.
 */
#include "ui/profile_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vialtrex::ui {

namespace {

// A step of 1, 2 or 5 times a power of ten giving at most `most` steps.
double NiceStep(double span, int most) {
  // Starts at the power of ten at or below span / most and climbs through 2, 5 and 10 times it
  // until few enough steps remain. For a span of 130 and at most 4 steps it starts at 10 (13
  // steps), tries 20 (6.5) and returns 50 (2.6). A span of zero or less has no logarithm to start
  // from, hence the fixed 1.
  if (span <= 0) return 1;
  double step = std::pow(10.0, std::floor(std::log10(span / most)));
  while (span / step > most) {
    if (span / (step * 2) <= most) return step * 2;
    if (span / (step * 5) <= most) return step * 5;
    step *= 10;
  }
  return step;
}

// As many decimals as the step needs: none from 1 up, one from 0.1 up, two below that. With a step
// of 0.5, 1.5 is written "1,5".
QString Number(double value, double step) {
  QString text = QString::number(value, 'f', step < 1 ? (step < 0.1 ? 2 : 1) : 0);
  return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

ProfileView::ProfileView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ProfileView"));
  setMinimumHeight(90);
  setAccessibleName(QStringLiteral("Perfil de altitud"));
}

void ProfileView::SetLine(const GeoLine* line, std::vector<double> along) {
  line_ = line;
  along_ = std::move(along);
  hasAltitude_ = false;
  if (line_ != nullptr) {
    for (const GeoPoint& point : line_->points) {
      // NaN stands for a point without altitude. It must not reach min and max, and a line with
      // nothing else counts as having no profile.
      if (std::isnan(point.altitude)) continue;
      if (!hasAltitude_) lowest_ = highest_ = point.altitude;
      hasAltitude_ = true;
      lowest_ = std::min(lowest_, point.altitude);
      highest_ = std::max(highest_, point.altitude);
    }
  }
  update();
}

void ProfileView::SelectRow(std::int64_t row) {
  selectedRow_ = row;
  update();
}

void ProfileView::Draw(QPainter& painter, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), QColor(252, 251, 247));
  QFont font = painter.font();
  font.setPointSizeF(7.5);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // Distances and points are read by the same index below, so their counts must agree. HasProfile
  // also guarantees at least one point, which along_.back() needs.
  if (!HasProfile() || along_.size() != line_->points.size()) {
    painter.setPen(QColor(120, 120, 120));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                     QStringLiteral("Sin altitudes que mostrar"));
    return;
  }
  // At least one metre, so that a line whose points all coincide does not divide by zero in toX.
  const double total = std::max(along_.back(), 1.0);
  double low = lowest_;
  double high = highest_;
  // A nearly flat line gets room above and below: 100 to 100 m is drawn on a scale of 95 to 105.
  // This also keeps toY from dividing by zero.
  if (high - low < 10) {
    low -= 5;
    high += 5;
  }
  const QRectF plot(metrics.horizontalAdvance(QStringLiteral("00000 m")) + 6, 6,
                    size.width() - metrics.horizontalAdvance(QStringLiteral("00000 m")) - 14,
                    size.height() - metrics.height() - 12);
  if (plot.width() < 10 || plot.height() < 10) return;
  const auto toX = [&](double metres) { return plot.left() + metres / total * plot.width(); };
  const auto toY = [&](double altitude) {
    return plot.bottom() - (altitude - low) / (high - low) * plot.height();
  };

  // Grid and axis labels: metres up the side, kilometres along the foot.
  painter.setPen(QColor(225, 222, 214));
  const double stepY = NiceStep(high - low, 4);
  // The first grid line is the first multiple of the step at or above the low end: from 103 m with
  // a step of 50 the lines stand at 150, 200 and so on.
  for (double y = std::ceil(low / stepY) * stepY; y <= high; y += stepY) {
    painter.setPen(QColor(225, 222, 214));
    painter.drawLine(QPointF(plot.left(), toY(y)), QPointF(plot.right(), toY(y)));
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRectF(0, toY(y) - metrics.height() / 2.0, plot.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, Number(y, stepY) + QStringLiteral(" m"));
  }
  const double stepX = NiceStep(total / 1000, 6);
  // The small allowance keeps the last line when repeated adding leaves x a hair above the total.
  for (double x = 0; x <= total / 1000 + 1e-9; x += stepX) {
    painter.setPen(QColor(225, 222, 214));
    painter.drawLine(QPointF(toX(x * 1000), plot.top()), QPointF(toX(x * 1000), plot.bottom()));
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QPointF(toX(x * 1000) - 4, size.height() - 4),
                     Number(x, stepX) + QStringLiteral(" km"));
  }

  // One column of pixels holds the lowest and highest altitude of its
  // points, so a million points draw as a few hundred.
  const int columns = std::max(1, static_cast<int>(plot.width()));
  // One slot more than there are columns: the last point, at the full distance, falls in slot
  // `columns` itself.
  std::vector<double> lowAt(std::size_t(columns) + 1, NAN);
  std::vector<double> highAt(std::size_t(columns) + 1, NAN);
  for (std::size_t i = 0; i < along_.size(); ++i) {
    const double altitude = line_->points[i].altitude;
    if (std::isnan(altitude)) continue;
    const auto column = static_cast<std::size_t>(along_[i] / total * columns);
    if (std::isnan(lowAt[column]) || altitude < lowAt[column]) lowAt[column] = altitude;
    if (std::isnan(highAt[column]) || altitude > highAt[column]) highAt[column] = altitude;
  }
  QPolygonF upper;
  for (std::size_t c = 0; c < lowAt.size(); ++c) {
    // A column without altitudes adds no vertex, so the outline runs straight from the column
    // before it to the next one that has some.
    if (std::isnan(highAt[c])) continue;
    upper.append(QPointF(plot.left() + double(c) * plot.width() / columns, toY(highAt[c])));
  }
  QPolygonF area = upper;
  if (!upper.isEmpty()) {
    // Down to the foot at the right end and back along it to the left, which closes the outline
    // into an area that can be filled.
    area.append(QPointF(upper.back().x(), plot.bottom()));
    area.append(QPointF(upper.front().x(), plot.bottom()));
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(180, 205, 170, 160));
  painter.drawPolygon(area);
  painter.setPen(QPen(QColor(60, 110, 50), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(upper);

  if (selectedRow_ < 0) return;
  for (std::size_t i = 0; i < line_->points.size(); ++i) {
    if (line_->points[i].row != selectedRow_) continue;
    // A selected point without altitude still has its distance, so it is marked on the foot of the
    // plot.
    const QPointF at(toX(along_[i]), std::isnan(line_->points[i].altitude)
                                         ? plot.bottom()
                                         : toY(line_->points[i].altitude));
    painter.setPen(QPen(QColor(220, 0, 120), 1, Qt::DashLine));
    painter.drawLine(QPointF(at.x(), plot.top()), QPointF(at.x(), plot.bottom()));
    painter.setPen(QPen(QColor(220, 0, 120), 2));
    painter.drawEllipse(at, 4, 4);
    break;
  }
}

void ProfileView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, size());
}

}  // namespace vialtrex::ui
