/*
 * Copies a table's selection to the clipboard as tab-separated text. TableCopy watches the table's
 * key presses and, on the copy key, takes the text that SelectedCellsText builds from the view's
 * selection and model.
 */
#include "ui/table_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

namespace vialtrex::ui {

// A selection of cells (0,1) and (2,3) gives a title line and rows 0 to 2 of columns 1 to 3. An
// empty selection gives an empty string, without titles.
QString SelectedCellsText(const QTableView* table) {
  const QModelIndexList chosen = table->selectionModel()->selectedIndexes();
  if (chosen.isEmpty()) return {};
  int top = chosen.front().row(), bottom = top;
  int left = chosen.front().column(), right = left;
  for (const QModelIndex& index : chosen) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    left = std::min(left, index.column());
    right = std::max(right, index.column());
  }
  const QAbstractItemModel* model = table->model();
  const auto cell = [](QString text) {
    // A tab or line break inside a cell would split it when pasted.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.trimmed();
  };
  QString text;
  for (int col = left; col <= right; ++col) {
    if (col > left) text += QLatin1Char('\t');
    text += cell(model->headerData(col, Qt::Horizontal).toString());
  }
  text += QLatin1Char('\n');
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      if (col > left) text += QLatin1Char('\t');
      // An unselected cell inside the rectangle stays blank but keeps its tab, so the columns
      // remain aligned.
      if (table->selectionModel()->isSelected(model->index(row, col))) {
        text += cell(model->index(row, col).data().toString());
      }
    }
    text += QLatin1Char('\n');
  }
  return text;
}

// The table is the parent and deletes this object with itself, so table_ stays valid.
TableCopy::TableCopy(QTableView* table) : QObject(table), table_(table) {
  table->installEventFilter(this);
}

bool TableCopy::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    const QString text = SelectedCellsText(table_);
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
    // The key is consumed even when nothing is selected, so the table's own copy never runs; the
    // clipboard then keeps what it had.
    return true;
  }
  return false;
}

}  // namespace vialtrex::ui
