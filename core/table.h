// A rectangle of text cells addressed (column, row), as the two grids of the
// window show them. Row 0 holds the titles and column 0 stays empty.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/speed/large_pages.h"

namespace vialtrex {

class Table {
 public:
  explicit Table(int colCount);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }

  // Lowering the count only hides rows: their texts come back when the
  // count is raised again, which a file read by two readers relies on.
  void SetRowCount(int rowCount);

  // The view stays valid until the table is cleared. Inline: the writers
  // read every cell of every row.
  std::string_view Cell(int col, int row) const {
    if (col < 1 || row < 0 || col >= colCount_ || row >= storedRows_) return FirstColumn(col, row);
    const Span* span = Slot(col, row);
    return {span->data, span->size};
  }
  void SetCell(int col, int row, std::string_view text);
  // SetCell for columns first, first + 1, ... of one row: a reader's
  // whole row at once.
  void SetCells(int first, int row, std::initializer_list<std::string_view> texts);

  // Empties every data cell of the visible rows; titles and count stay.
  void Clear();

  // The readers fill rows strictly in order and grow the table by one row
  // at a time, only when row `row` is not yet visible.
  void GrowFor(int row);

  // A table is empty when it has no data row or cell (1, 1) trims to nothing.
  bool IsEmpty() const;

 private:
  // A file of 200 000 points fills over a million cells. Each cell is a
  // view into large blocks of text rather than a string of its own, so a
  // table costs little more memory than its texts and fills without an
  // allocation per cell.
  struct Span {
    const char* data;
    std::size_t size;
  };
  struct Chunk {
    LargeArray<char> bytes;
    std::size_t size = 0;
  };

  Span* Slot(int col, int row) {
    return blocks_[static_cast<std::size_t>(row) / kBlockRows].get() +
           static_cast<std::size_t>(row) % kBlockRows * static_cast<std::size_t>(colCount_ - 1) +
           static_cast<std::size_t>(col - 1);
  }
  const Span* Slot(int col, int row) const { return const_cast<Table*>(this)->Slot(col, row); }
  std::string_view FirstColumn(int col, int row) const;
  void StoreRows(int row);
  Span Keep(std::string_view text);
  char* Room(std::size_t size);
  void Compact();

  // 65 536 rows of six cells fill three large pages exactly.
  static constexpr std::size_t kBlockRows = std::size_t{1} << 16;

  int colCount_;
  int rowCount_ = 2;
  // Columns 1 and up, row-major, in blocks of a fixed number of rows that
  // never move; only the first `storedRows_` rows are set.
  std::vector<LargeArray<Span>> blocks_;
  int storedRows_ = 0;
  // The converter never writes column 0; whoever does gets strings aside.
  std::vector<std::string> firstColumn_;
  std::vector<Chunk> chunks_;   // the texts the cells view, reused after a clear
  std::size_t chunkIndex_ = 0;  // the chunk being filled
  std::size_t chunkUsed_ = 0;   // bytes used in it
  std::size_t kept_ = 0;        // bytes handed out since the chunks were last reused
};

}  // namespace vialtrex
