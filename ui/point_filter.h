// A table as the user asks to see it: sorted by a column (numbers as
// numbers), and for the point table only the points of one route, in the
// file's order. The files are always written from the workspace's own
// tables, never from this view.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace vialtrex::ui {

class PointFilter final : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit PointFilter(QObject* parent = nullptr);

  // Rows whose route cell (column 1) is `route`; an empty text shows all.
  void ShowRoute(const QString& route);
  const QString& Route() const { return route_; }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  QString route_;
};

}  // namespace vialtrex::ui
