/*
 * Presents a Table to Qt's views, reading each cell when asked instead of keeping copies. Row 0 of
 * the table holds the titles, so view row r is table row r + 1. The point table's model continues
 * below with the tracks' points, through TrackRows, and adds two columns from the extras. Row
 * counts are cached and change only in Reload.
 */
#include "ui/table_model.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <climits>

#include "conversion/geo_lines.h"
#include "ui/cp1252.h"

namespace vialtrex::ui {

TableModel::TableModel(const Table& table, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      tableRows_(std::max(0, table.RowCount() - 1)),
      rows_(tableRows_) {}

namespace {

// The point table's columns after the table's own: altitude and date.
constexpr int kExtraColumns = 2;
const char* const kExtraTitles[kExtraColumns] = {" Altitud", " Fecha (UTC)"};
// Indexed by column, so the order has to match the cells TrackRows gives.
const char* const kTrackTitles[kTrackPointColumns] = {
    "", " Track", " Punto", " Latitud", " Longitud", " Fecha (UTC)", " Altitud"};

}  // namespace

// Keeps pointers to both vectors, which must outlive the model. trackRows_ has to be set before
// Reload, which counts track points only if it is there.
TableModel::TableModel(const Table& table, const std::vector<Track>& tracks,
                       const std::vector<PointExtra>& extras, QObject* parent)
    : TableModel(table, parent) {
  trackRows_.emplace(tracks);
  tracks_ = &tracks;
  extras_ = &extras;
  Reload();
}

QString TableModel::ExtraCell(int column, int row) const {
  const int extra = column - table_.ColCount();
  // The extras are numbered like the table's rows, with entry 0 for the titles. A row past their
  // end reads as empty.
  const auto index = static_cast<std::size_t>(row) + 1;
  if (index >= extras_->size()) return {};
  const PointExtra& point = (*extras_)[index];
  if (extra == 0) {
    return point.altitude.empty() ? QString() : QString::fromLatin1(point.altitude) + " m";
  }
  return QString::fromLatin1(TimeText(point.time));
}

void TableModel::Reload() {
  beginResetModel();
  // A view counts its rows in an int.
  if (trackRows_) {
    trackRows_->Reload();
    tableRows_ = RowsBeforeTracks(table_, *tracks_);
    // Added up as size_t and then capped, so the sum cannot overflow an int.
    rows_ = static_cast<int>(std::min<std::size_t>(std::size_t(tableRows_) + trackRows_->RowCount(),
                                                   std::size_t(INT_MAX)));
  } else {
    tableRows_ = rows_ = std::max(0, table_.RowCount() - 1);
  }
  endResetModel();
}

// With 5 table rows, view row 7 asks for the track of point 2, counted from 0.
int TableModel::TrackOfRow(int row) const {
  if (row < tableRows_ || !trackRows_) return -1;
  return static_cast<int>(trackRows_->TrackOf(static_cast<std::size_t>(row - tableRows_)));
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return table_.ColCount() + (extras_ != nullptr ? kExtraColumns : 0);
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) {
    const int row = index.row();
    // Rows past the table's belong to the tracks, whose cells are numbered from 0 again. This
    // comes before the test for extra columns, which are for table rows alone.
    if (row >= tableRows_) {
      return DecodeCp1252(
          trackRows_ ? trackRows_->Cell(index.column(), std::size_t(row - tableRows_)) : "");
    }
    if (index.column() >= table_.ColCount()) return ExtraCell(index.column(), row);
    return DecodeCp1252(table_.Cell(index.column(), row + 1));
  }
  // Column 0 is the grid's fixed first column: no data, drawn like the titles.
  if (role == Qt::BackgroundRole && index.column() == 0) return QGuiApplication::palette().button();
  return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Answered before the usual titles; a section outside the track columns gives an empty string.
  if (orientation == Qt::Horizontal && role == kTrackTitleRole) {
    if (section >= 0 && section < kTrackPointColumns)
      return QString::fromUtf8(kTrackTitles[section]);
    return QString();
  }
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < table_.ColCount()) {
    return DecodeCp1252(table_.Cell(section, 0));
  }
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && extras_ != nullptr &&
      section >= table_.ColCount() && section < table_.ColCount() + kExtraColumns) {
    return QString::fromUtf8(kExtraTitles[section - table_.ColCount()]);
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Column 0 cannot be selected, which also keeps it out of copied cells.
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vialtrex::ui
