#include "core/table.h"

#include "core/text.h"

namespace vialtrex {

namespace {
const std::string kEmpty;
}

Table::Table(int colCount) : colCount_(colCount) {}

void Table::SetRowCount(int rowCount) { rowCount_ = rowCount; }

std::size_t Table::Index(int col, int row) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) +
         static_cast<std::size_t>(col);
}

const std::string& Table::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_) return kEmpty;
  const std::size_t index = Index(col, row);
  return index < cells_.size() ? cells_[index] : kEmpty;
}

void Table::SetCell(int col, int row, std::string text) {
  if (col < 0 || row < 0 || col >= colCount_) return;
  const std::size_t index = Index(col, row);
  if (index >= cells_.size()) {
    if (text.empty()) return;  // an unwritten cell already reads as empty
    cells_.resize(Index(0, row + 1));  // grows geometrically: rows come one by one
  }
  cells_[index] = std::move(text);
}

void Table::Clear() {
  for (int row = 1; row < rowCount_; ++row) {
    for (int col = 1; col < colCount_; ++col) {
      const std::size_t index = Index(col, row);
      if (index < cells_.size()) cells_[index].clear();
    }
  }
}

void Table::GrowFor(int row) {
  if (rowCount_ < row + 1) rowCount_ += 1;
}

bool Table::IsEmpty() const { return rowCount_ < 2 || Trim(Cell(1, 1)).empty(); }

}  // namespace vialtrex
