// Shows one of the workspace's tables in a view without copying its cells,
// so that a file of hundreds of thousands of points appears at once.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "core/table.h"
#include "core/track.h"
#include "core/workspace.h"

namespace vialtrex::ui {

class TableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TableModel(const Table& table, QObject* parent = nullptr);
  // The point table: while the tracks hold points it shows them in its
  // rows (track, point, latitude, longitude, time as comment), read
  // straight from the tracks, and its own rows otherwise.
  // Right of the table's columns it shows each point's altitude and date,
  // from `extras` (or from the tracks), so that what is carried is seen.
  TableModel(const Table& table, const std::vector<Track>& tracks,
             const std::vector<PointExtra>& extras, QObject* parent = nullptr);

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
  QString ExtraCell(int column, int row) const;

  const Table& table_;
  std::optional<TrackRows> trackRows_;
  const std::vector<PointExtra>* extras_ = nullptr;
  bool showingTracks_ = false;
  int rows_ = 0;  // data rows: the table's RowCount minus the title row, or the track points
};

}  // namespace vialtrex::ui
