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

bool PointFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QString a = left.data().toString().trimmed();
  const QString b = right.data().toString().trimmed();
  bool aNumber = false, bNumber = false;
  const double x = a.toDouble(&aNumber);
  const double y = b.toDouble(&bNumber);
  if (aNumber && bNumber) return x < y;
  // Numbers before texts, and empty cells last.
  if (aNumber != bNumber) return aNumber;
  if (a.isEmpty() != b.isEmpty()) return b.isEmpty();
  return a.localeAwareCompare(b) < 0;
}

}  // namespace vialtrex::ui
