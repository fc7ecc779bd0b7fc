// Shows one of the workspace's tables in a view without copying its cells,
// so that a file of hundreds of thousands of points appears at once.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "core/table.h"
#include "core/track.h"

namespace vialtrex::ui {

class TableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TableModel(const Table& table, QObject* parent = nullptr);
  // The point table: while the tracks hold points it shows them in its
  // rows (track, point, latitude, longitude, time as comment), read
  // straight from the tracks, and its own rows otherwise.
  TableModel(const Table& table, const std::vector<Track>& tracks, QObject* parent = nullptr);

  // The core changes the table behind the model's back while a file is
  // read; call this afterwards. Until then the view keeps the row count
  // it last saw, and cells past the table's end read as empty.
  void Reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const Table& table_;
  std::optional<TrackRows> trackRows_;
  bool showingTracks_ = false;
  int rows_ = 0;  // data rows: the table's RowCount minus the title row, or the track points
};

}  // namespace vialtrex::ui
