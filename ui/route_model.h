// The route table as the window shows it: the table's routes, then a row
// for each track with its name, segments and points, so that a file's
// tracks can be chosen as its routes are.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "core/table.h"
#include "core/track.h"

namespace vialtrex::ui {

class RouteModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  RouteModel(const Table& routes, const Table& points, const std::vector<Track>& tracks,
             QObject* parent = nullptr);

  // After the core has changed the tables or the tracks.
  void Reload();

  // The track (from 0) a row shows; -1 for a row of the table.
  int TrackOfRow(int row) const;
  int RowOfTrack(int track) const { return track < 0 ? -1 : tableRows_ + track; }
  // The route number of a table row, trimmed; empty for a track's row.
  std::string RouteNumberOf(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct TrackRow {
    std::size_t segments = 0;
    std::size_t points = 0;
  };
  // Where the counts stand: beyond the table's columns when routes share
  // the table, else right of the track's name.
  int CountsColumn() const;

  const Table& routes_;
  const Table& points_;
  const std::vector<Track>& tracks_;
  std::vector<TrackRow> trackRows_;       // counted once at each Reload
  std::vector<std::size_t> routePoints_;  // by table row, while tracks share the table
  int tableRows_ = 0;
};

}  // namespace vialtrex::ui
