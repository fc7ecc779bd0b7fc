// A table as the user asks to see it: sorted by a column (numbers as
// numbers), and for the point table only the points of one route or of
// one track, in the file's order. The files are always written from the
// workspace's own tables, never from this view.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace vialtrex::ui {

class TableModel;

class PointFilter final : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit PointFilter(QObject* parent = nullptr);

  // Over the point table (a TableModel with tracks), only the rows of one
  // line: the points of track `track` (from 0) when it is 0 or more, else
  // the table rows whose route cell (column 1) is `route`; with neither,
  // the table's rows, or the tracks' points when the table shows none.
  // Over any other model every row is shown.
  void ShowLine(int track, const QString& route);
  const QString& Route() const { return route_; }
  // Whether the rows shown are tracks' points, under the tracks' titles
  // and without the table's last columns.
  bool ShowsTrackPoints() const;

  void setSourceModel(QAbstractItemModel* model) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  const TableModel* points_ = nullptr;
  QString route_;
  int track_ = -1;
};

}  // namespace vialtrex::ui
