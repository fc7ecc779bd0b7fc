// Ctrl+C on a table copies every selected cell, not the current one alone:
// the rectangle they span, as tab-separated text under the column titles,
// ready to paste into a spreadsheet.
#pragma once

#include <QObject>
#include <QString>

class QTableView;

namespace vialtrex::ui {

QString SelectedCellsText(const QTableView* table);

// Installed on a table, takes its copy key.
class TableCopy final : public QObject {
 public:
  explicit TableCopy(QTableView* table);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableView* table_;
};

}  // namespace vialtrex::ui
