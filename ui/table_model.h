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

// The point table's titles over the tracks' points, asked of headerData.
inline constexpr int kTrackTitleRole = Qt::UserRole + 1;
// A track point's row has no cells past these: column 0, then track,
// point, latitude, longitude, date and altitude (see TrackRows).
inline constexpr int kTrackPointColumns = 7;

class TableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TableModel(const Table& table, QObject* parent = nullptr);
  // The point table: its own rows (waypoints and route points), then a row
  // for each point of the tracks (track, point, latitude, longitude, date,
  // altitude), read straight from the tracks. A track file leaves the
  // table empty, and then only the tracks' rows are shown.
  // Right of the table's columns it shows each table row's altitude and
  // date from `extras`, so that what is carried is seen.
  TableModel(const Table& table, const std::vector<Track>& tracks,
             const std::vector<PointExtra>& extras, QObject* parent = nullptr);

  // The core changes the table behind the model's back while a file is
  // read; call this afterwards. Until then the view keeps the row count
  // it last saw, and cells past the table's end read as empty.
  void Reload();

  // The rows before the first track point's: those of the table.
  int FirstTrackRow() const { return tableRows_; }
  // Whether every row is a track point's.
  bool TrackRowsOnly() const { return tableRows_ == 0 && rows_ > 0; }
  // The track (from 0) whose point the row shows; -1 for a row of the table.
  int TrackOfRow(int row) const;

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
  const std::vector<Track>* tracks_ = nullptr;
  const std::vector<PointExtra>* extras_ = nullptr;
  int tableRows_ = 0;  // data rows shown from the table: its RowCount minus the title row, or none
  int rows_ = 0;       // those and the track points
};

}  // namespace vialtrex::ui
