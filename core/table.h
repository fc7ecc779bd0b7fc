// A rectangle of text cells addressed (column, row), as the two grids of the
// window show them. Row 0 holds the titles and column 0 stays empty.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/speed/at_once.h"
#include "core/speed/large_pages.h"

namespace vialtrex {

// Room for texts in large chunks that never move, handed out in order and
// reused from the start after a reset.
class TextRoom {
 public:
  // `size` bytes, counted as kept.
  char* Take(std::size_t size);
  // The chunks are reused from the first; what they held is no longer viewed.
  void Reuse();
  // Takes over `other`'s chunks as used, next after what is in use here.
  void Adopt(TextRoom&& other);
  // Bytes handed out since the last reuse.
  std::size_t Kept() const { return kept_; }

 private:
  struct Chunk {
    LargeArray<char> bytes;
    std::size_t size = 0;
  };
  std::vector<Chunk> chunks_;
  std::size_t index_ = 0;  // the chunk being filled
  std::size_t used_ = 0;   // bytes used in it
  std::size_t kept_ = 0;
};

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

  // Sets whole rows of a range of its own, in order; rows passed over read
  // as empty.
  class RowWriter {
   public:
    // Columns 1, 2, ... of `row`, a row of the range after those set so
    // far; the columns after the texts are emptied.
    void SetRow(int row, std::initializer_list<std::string_view> texts);

   private:
    friend class Table;
    RowWriter(Table& table, int first, int end) : table_(table), next_(first), end_(end) {}
    void EmptyRow(int row);
    void EmptyTheRest();
    Table& table_;
    int next_;
    int end_;
    TextRoom texts_;
  };

  // Rows `first` to `last` - 1 set by `fill(writer, begin, end)`, which
  // sets rows begin to end - 1 through the writer; a large range is shared
  // out among several threads, each given a range of its own, so `fill`
  // must touch nothing the other ranges touch. Rows it leaves unset read
  // as empty; the table's count grows to `last`, as GrowFor row by row
  // would. What `fill` throws reaches the caller, the first range's first.
  template <typename Fill>
  void FillRows(int first, int last, const Fill& fill);

 private:
  // A file of 200 000 points fills over a million cells. Each cell is a
  // view into large blocks of text rather than a string of its own, so a
  // table costs little more memory than its texts and fills without an
  // allocation per cell.
  struct Span {
    const char* data;
    std::size_t size;
  };
  Span* Slot(int col, int row) {
    return blocks_[static_cast<std::size_t>(row) / kBlockRows].get() +
           static_cast<std::size_t>(row) % kBlockRows * static_cast<std::size_t>(colCount_ - 1) +
           static_cast<std::size_t>(col - 1);
  }
  const Span* Slot(int col, int row) const { return const_cast<Table*>(this)->Slot(col, row); }
  std::string_view FirstColumn(int col, int row) const;
  void StoreRows(int row);
  // Slots for rows up to `row`, those not stored yet left untouched.
  void AllocateBlocksFor(int row);
  Span Keep(std::string_view text);
  static std::size_t TotalSize(std::initializer_list<std::string_view> texts);
  static Span* PutTexts(TextRoom& room, Span* span, Span* end, std::size_t total,
                        std::initializer_list<std::string_view> texts);
  void Compact();

  // Rows a range of FillRows has at least: fewer cost more in threads
  // than they save.
  static constexpr int kRowsPerRange = 8192;
  static constexpr unsigned kFillThreads = 8;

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
  TextRoom texts_;  // the texts the cells view, reused after a clear
};

template <typename Fill>
void Table::FillRows(int first, int last, const Fill& fill) {
  if (last <= first) return;
  const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
  const auto ranges = static_cast<std::size_t>(std::clamp(
      (last - first) / kRowsPerRange, 1, static_cast<int>(std::min(cores, kFillThreads))));
  if (first > storedRows_) StoreRows(first - 1);
  AllocateBlocksFor(last - 1);
  std::vector<RowWriter> writers;
  writers.reserve(ranges);
  const auto rows = static_cast<std::size_t>(last - first);
  for (std::size_t i = 0; i < ranges; ++i) {
    writers.push_back(RowWriter(*this, first + static_cast<int>(rows * i / ranges),
                                first + static_cast<int>(rows * (i + 1) / ranges)));
  }
  std::vector<std::exception_ptr> failures(ranges);
  ForEachAtOnce(ranges, static_cast<unsigned>(ranges), [&](std::size_t i) {
    RowWriter& writer = writers[i];
    try {
      fill(writer, writer.next_, writer.end_);
    } catch (...) {
      failures[i] = std::current_exception();
    }
    writer.EmptyTheRest();
  });
  // The texts of every range stay, those of a failed one too: the rows it
  // set view them.
  for (RowWriter& writer : writers) texts_.Adopt(std::move(writer.texts_));
  storedRows_ = std::max(storedRows_, last);
  rowCount_ = std::max(rowCount_, last);
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace vialtrex
