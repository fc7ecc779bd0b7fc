#include "ui/table_model.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <climits>

#include "ui/cp1252.h"

namespace vialtrex::ui {

TableModel::TableModel(const Table& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), rows_(std::max(0, table.RowCount() - 1)) {}

namespace {

// The point table's columns after the table's own: altitude and date.
constexpr int kExtraColumns = 2;
const char* const kExtraTitles[kExtraColumns] = {" Altitud", " Fecha"};

}  // namespace

TableModel::TableModel(const Table& table, const std::vector<Track>& tracks,
                       const std::vector<PointExtra>& extras, QObject* parent)
    : TableModel(table, parent) {
  trackRows_.emplace(tracks);
  extras_ = &extras;
  Reload();
}

QString TableModel::ExtraCell(int column, int row) const {
  const int extra = column - table_.ColCount();
  if (showingTracks_) {
    return DecodeCp1252(trackRows_->Cell(extra == 0 ? kTrackAltitudeColumn : kTrackTimeColumn,
                                         static_cast<std::size_t>(row)));
  }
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
  showingTracks_ = false;
  if (trackRows_) {
    trackRows_->Reload();
    showingTracks_ = trackRows_->RowCount() > 0;
  }
  // A view counts its rows in an int.
  rows_ = showingTracks_ ? static_cast<int>(std::min<std::size_t>(trackRows_->RowCount(), INT_MAX))
                         : std::max(0, table_.RowCount() - 1);
  endResetModel();
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return table_.ColCount() + (extras_ != nullptr ? kExtraColumns : 0);
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) {
    if (index.column() >= table_.ColCount()) return ExtraCell(index.column(), index.row());
    if (showingTracks_) {
      return DecodeCp1252(trackRows_->Cell(index.column(), static_cast<std::size_t>(index.row())));
    }
    return DecodeCp1252(table_.Cell(index.column(), index.row() + 1));
  }
  // Column 0 is the grid's fixed first column: no data, drawn like the titles.
  if (role == Qt::BackgroundRole && index.column() == 0) return QGuiApplication::palette().button();
  return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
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
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vialtrex::ui
