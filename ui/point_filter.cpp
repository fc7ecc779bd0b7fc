/*
 * Narrows the source model to the rows and columns wanted and orders them by what the cells' texts
 * say. ShowLine stores the track or route and invalidates the filter, and the base class then puts
 * its questions to filterAcceptsRow and filterAcceptsColumn again. Both rest on points_, the
 * source model seen as a TableModel; over another kind of model it is null and everything passes.
 */
#include "ui/point_filter.h"

#include <algorithm>

#include "ui/table_model.h"

namespace vialtrex::ui {

PointFilter::PointFilter(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(false);
}

void PointFilter::setSourceModel(QAbstractItemModel* model) {
  // Set before the base class takes the model, since the reset that follows can already call the
  // filters.
  points_ = qobject_cast<const TableModel*>(model);
  QSortFilterProxyModel::setSourceModel(model);
}

void PointFilter::ShowLine(int track, const QString& route) {
  track = std::max(track, -1);
  const QString shownRoute = track >= 0 ? QString() : route;
  if (track == track_ && shownRoute == route_) return;
  const bool trackPoints = ShowsTrackPoints();
  route_ = shownRoute;
  track_ = track;
  // The columns and their titles depend on ShowsTrackPoints alone. Going from track 0 to track 1
  // leaves its answer as it was, so filtering the rows is enough.
  if (trackPoints != ShowsTrackPoints()) {
    invalidateFilter();
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  } else {
    invalidateRowsFilter();
  }
}

bool PointFilter::ShowsTrackPoints() const {
  return points_ != nullptr && (track_ >= 0 || points_->TrackRowsOnly());
}

QVariant PointFilter::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && ShowsTrackPoints()) {
    role = kTrackTitleRole;
  }
  return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool PointFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (points_ == nullptr) return true;
  if (track_ >= 0) return points_->TrackOfRow(sourceRow) == track_;
  const int tableRows = points_->FirstTrackRow();
  // With 5 table rows, source rows 0 to 4 go on to the route test and row 5, the first track
  // point, is refused. At 0 no row is refused here.
  if (tableRows > 0 && sourceRow >= tableRows) return false;
  if (route_.isEmpty()) return true;
  const QModelIndex cell = sourceModel()->index(sourceRow, 1, sourceParent);
  return cell.data().toString().trimmed() == route_;
}

bool PointFilter::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const {
  return !ShowsTrackPoints() || sourceColumn < kTrackPointColumns;
}

bool PointFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QString a = left.data().toString().trimmed();
  const QString b = right.data().toString().trimmed();
  bool aNumber = false, bNumber = false;
  const double x = a.toDouble(&aNumber);
  const double y = b.toDouble(&bNumber);
  // Compared as texts, "10" would come before "9".
  if (aNumber && bNumber) return x < y;
  // Numbers before texts, and empty cells last.
  if (aNumber != bNumber) return aNumber;
  if (a.isEmpty() != b.isEmpty()) return b.isEmpty();
  return a.localeAwareCompare(b) < 0;
}

}  // namespace vialtrex::ui
