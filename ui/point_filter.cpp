#include "ui/point_filter.h"

namespace vialtrex::ui {

PointFilter::PointFilter(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(false);
}

void PointFilter::ShowRoute(const QString& route) {
  if (route == route_) return;
  route_ = route;
  invalidateRowsFilter();
}

bool PointFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (route_.isEmpty()) return true;
  const QModelIndex cell = sourceModel()->index(sourceRow, 1, sourceParent);
  return cell.data().toString().trimmed() == route_;
}

}  // namespace vialtrex::ui
