// A rectangle of text cells addressed (column, row), as the two grids of the
// window show them. Row 0 holds the titles and column 0 stays empty.
#pragma once

#include <string>
#include <vector>

namespace vialtrex {

class Table {
 public:
  explicit Table(int colCount);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }

  // Lowering the count only hides rows: their texts come back when the
  // count is raised again, which a file read by two readers relies on.
  void SetRowCount(int rowCount);

  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);

  // Empties every data cell of the visible rows; titles and count stay.
  void Clear();

  // The readers fill rows strictly in order and grow the table by one row
  // at a time, only when row `row` is not yet visible.
  void GrowFor(int row);

  // A table is empty when it has no data row or cell (1, 1) trims to nothing.
  bool IsEmpty() const;

 private:
  std::size_t Index(int col, int row) const;

  int colCount_;
  int rowCount_ = 2;
  std::vector<std::string> cells_;  // row-major, only as many rows as ever written
};

}  // namespace vialtrex
