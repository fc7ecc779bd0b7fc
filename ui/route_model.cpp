/*
 * Presents two sources as one list: first the rows of the route table, then one row for each
 * track. Reload works out where the first ends and takes the counts; the other methods use
 * tableRows_ to tell which source a row belongs to. Cell texts and track names are read from the
 * caller's tables and tracks at each call, while the counts are kept here. Those objects must
 * therefore outlive the model, and Reload must follow every change to them.
 */
#include "ui/route_model.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <unordered_map>

#include "conversion/geo_lines.h"
#include "core/text.h"
#include "ui/cp1252.h"

namespace vialtrex::ui {

RouteModel::RouteModel(const Table& routes, const Table& points, const std::vector<Track>& tracks,
                       QObject* parent)
    : QAbstractTableModel(parent), routes_(routes), points_(points), tracks_(tracks) {
  Reload();
}

void RouteModel::Reload() {
  // Everything between the begin and end of the reset may change the number of rows and columns,
  // so views must drop what they know of the model.
  beginResetModel();
  trackRows_.clear();
  routePoints_.clear();
  // Tracks without a point show nowhere, as in the point table.
  if (HasTrackPoints(tracks_)) {
    for (const Track& track : tracks_) {
      trackRows_.push_back({track.SegmentCount(), track.points.size()});
    }
  }
  // A track file's tables are empty: its tracks alone are listed.
  tableRows_ = RowsBeforeTracks(routes_, tracks_);
  if (!trackRows_.empty() && tableRows_ > 0) {
    // Beside the tracks' counts, each route's count of points.
    std::unordered_map<std::string_view, std::size_t> counts;
    // Row 0 of both tables holds the titles, so counting starts at 1. Numbers are trimmed on both
    // sides, so that " 7" and "7" are the same route.
    for (int row = 1; row < points_.RowCount(); ++row) ++counts[Trim(points_.Cell(1, row))];
    for (int row = 1; row <= tableRows_; ++row) {
      const auto found = counts.find(Trim(routes_.Cell(1, row)));
      // A route that no point names gets 0 and not a gap, which keeps routePoints_ in step with
      // the table: its entry 0 belongs to table row 1.
      routePoints_.push_back(found == counts.end() ? 0 : found->second);
    }
  }
  endResetModel();
}

int RouteModel::TrackOfRow(int row) const {
  // With 3 table rows and 2 tracks, rows 3 and 4 give tracks 0 and 1, while rows 2 and 5 give -1.
  const int track = row - tableRows_;
  return row >= tableRows_ && track < int(trackRows_.size()) ? track : -1;
}

std::string RouteModel::RouteNumberOf(int row) const {
  if (row < 0 || row >= tableRows_) return {};
  return std::string(Trim(routes_.Cell(1, row + 1)));
}

// With tracks alone, column 1 holds the number and 2 the name, so the counts take 3 and 4. Beside
// a table of 8 columns they take 8 and 9, and columnCount gives 10.
int RouteModel::CountsColumn() const { return tableRows_ > 0 ? routes_.ColCount() : 3; }

int RouteModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : tableRows_ + int(trackRows_.size());
}

int RouteModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return trackRows_.empty() ? routes_.ColCount() : CountsColumn() + 2;
}

QVariant RouteModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::BackgroundRole && index.column() == 0) return QGuiApplication::palette().button();
  if (role != Qt::DisplayRole) return {};
  const int row = index.row();
  const int col = index.column();
  const int counts = CountsColumn();
  const int track = TrackOfRow(row);
  if (track < 0) {
    // The model's row 0 is the table's row 1, below the titles.
    if (col < routes_.ColCount()) return DecodeCp1252(routes_.Cell(col, row + 1));
    // A route has a count of points but no segments, so its cell in the segments column stays
    // empty.
    if (col == counts + 1 && std::size_t(row) < routePoints_.size()) {
      return QString::number(routePoints_[std::size_t(row)]);
    }
    return QString();
  }
  const TrackRow& counted = trackRows_[std::size_t(track)];
  // The third track reads "T3" beside routes and plain "3" when the tracks stand alone.
  if (col == 1) {
    // Beside the routes' numbers, a track's tells what it is.
    return (tableRows_ > 0 ? QStringLiteral("T") : QString()) + QString::number(track + 1);
  }
  if (col == 2) return DecodeCp1252(tracks_[std::size_t(track)].name);
  if (col == counts) return QString::number(counted.segments);
  if (col == counts + 1) return QString::number(counted.points);
  return QString();
}

QVariant RouteModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (!trackRows_.empty()) {
    if (section == CountsColumn()) return QStringLiteral(" Segmentos");
    if (section == CountsColumn() + 1) return QStringLiteral(" Puntos");
    if (section == 1)
      return tableRows_ > 0 ? QStringLiteral(" Ruta / Track") : QStringLiteral(" Track");
  }
  return DecodeCp1252(routes_.Cell(section, 0));
}

Qt::ItemFlags RouteModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Column 0, painted like a button, serves as a row heading and cannot be selected.
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vialtrex::ui
