#include "core/table.h"

#include <algorithm>
#include <cstring>

#include "core/text.h"

namespace vialtrex {

namespace {
// A small table stays in its first chunk; a large one goes on to chunks
// of whole large pages.
constexpr std::size_t kFirstChunk = std::size_t{1} << 16;
constexpr std::size_t kLargestChunk = std::size_t{1} << 23;
// Garbage a clear may leave behind before the live texts are packed.
constexpr std::size_t kSlack = std::size_t{1} << 16;
}  // namespace

Table::Table(int colCount) : colCount_(colCount) {}

void Table::SetRowCount(int rowCount) { rowCount_ = rowCount; }

// Column 0, and every cell outside the stored rows, read as empty.
std::string_view Table::FirstColumn(int col, int row) const {
  if (col != 0 || row < 0) return {};
  const auto index = static_cast<std::size_t>(row);
  return index < firstColumn_.size() ? std::string_view(firstColumn_[index]) : std::string_view();
}

void Table::AllocateBlocksFor(int row) {
  const std::size_t width = static_cast<std::size_t>(colCount_ - 1);
  while (blocks_.size() <= static_cast<std::size_t>(row) / kBlockRows) {
    // Left uninitialised: only the rows actually stored get touched.
    blocks_.push_back(AllocateLarge<Span>(kBlockRows * width));
  }
}

void Table::StoreRows(int row) {
  AllocateBlocksFor(row);
  if (row < storedRows_) return;
  Span* first = Slot(1, storedRows_);
  const std::size_t width = static_cast<std::size_t>(colCount_ - 1);
  // Blocks are separate allocations: one block's rows at a time.
  while (storedRows_ <= row) {
    const auto blockEnd = (static_cast<std::size_t>(storedRows_) / kBlockRows + 1) * kBlockRows;
    const auto end = static_cast<int>(std::min(static_cast<std::size_t>(row) + 1, blockEnd));
    first = Slot(1, storedRows_);
    std::fill(first, first + static_cast<std::size_t>(end - storedRows_) * width, Span{nullptr, 0});
    storedRows_ = end;
  }
}

Table::Span Table::Keep(std::string_view text) {
  if (text.empty()) return {nullptr, 0};
  char* at = texts_.Take(text.size());
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

char* TextRoom::Take(std::size_t size) {
  for (;;) {
    if (index_ < chunks_.size()) {
      Chunk& chunk = chunks_[index_];
      if (chunk.size - used_ >= size) {
        char* at = chunk.bytes.get() + used_;
        used_ += size;
        kept_ += size;
        return at;
      }
      if (index_ + 1 < chunks_.size()) {
        ++index_;
        used_ = 0;
        continue;
      }
    }
    std::size_t chunkSize =
        chunks_.empty() ? kFirstChunk
                        : std::min(std::max(chunks_.back().size * 2, kLargePage), kLargestChunk);
    chunkSize = std::max(chunkSize, size);
    chunks_.push_back({AllocateLarge<char>(chunkSize), chunkSize});
    index_ = chunks_.size() - 1;
    used_ = 0;
  }
}

void TextRoom::Reuse() {
  index_ = 0;
  used_ = 0;
  kept_ = 0;
}

void TextRoom::Adopt(TextRoom&& other) {
  if (other.chunks_.empty()) return;
  // The other's chunks go after the one being filled here, so that the
  // chunks after them, free since the last reuse, stay free; the rest of
  // the one being filled is given up.
  const std::size_t at = chunks_.empty() ? 0 : index_ + 1;
  const std::size_t count = other.index_ + 1;
  chunks_.insert(
      chunks_.begin() + static_cast<std::ptrdiff_t>(at),
      std::make_move_iterator(other.chunks_.begin()),
      std::make_move_iterator(other.chunks_.begin() + static_cast<std::ptrdiff_t>(count)));
  index_ = at + count - 1;
  used_ = other.used_;
  kept_ += other.kept_;
  other.chunks_.clear();
  other.Reuse();
}

void Table::SetCell(int col, int row, std::string_view text) {
  if (col < 0 || row < 0 || col >= colCount_) return;
  if (col == 0) {
    const auto index = static_cast<std::size_t>(row);
    if (index >= firstColumn_.size()) {
      if (text.empty()) return;
      firstColumn_.resize(index + 1);
    }
    firstColumn_[index] = text;
    return;
  }
  if (row >= storedRows_) {
    if (text.empty()) return;  // an unwritten cell already reads as empty
    StoreRows(row);
  }
  *Slot(col, row) = Keep(text);
}

void Table::SetCells(int first, int row, std::initializer_list<std::string_view> texts) {
  const int last = first + static_cast<int>(texts.size()) - 1;
  if (first < 1 || row < 0 || last >= colCount_) {
    int col = first;
    for (const std::string_view text : texts) SetCell(col++, row, text);
    return;
  }
  const std::size_t total = TotalSize(texts);
  if (row >= storedRows_) {
    if (total == 0) return;
    StoreRows(row);
  }
  Span* span = Slot(first, row);
  PutTexts(texts_, span, span + texts.size(), total, texts);
}

void Table::Clear() {
  const int rows = std::min(rowCount_, storedRows_);
  for (int row = 1; row < rows; ++row) {
    for (int col = 1; col < colCount_; ++col) *Slot(col, row) = {nullptr, 0};
  }
  Compact();
}

// Every fill after a clear would otherwise add to the texts of the fills
// before it: when most of what the chunks hold is no longer viewed, the
// live texts (titles, hidden rows) move to the front and the chunks are
// reused.
void Table::Compact() {
  std::size_t live = 0;
  const auto liveRow = [&](int row) { return row == 0 || row >= rowCount_; };
  for (int row = 0; row < storedRows_; ++row) {
    if (!liveRow(row)) continue;
    for (int col = 1; col < colCount_; ++col) live += Slot(col, row)->size;
  }
  if (texts_.Kept() <= 2 * live + kSlack) return;

  std::string saved;
  saved.reserve(live);
  for (int row = 0; row < storedRows_; ++row) {
    if (!liveRow(row)) continue;
    for (int col = 1; col < colCount_; ++col) {
      const Span* span = Slot(col, row);
      if (span->size > 0) saved.append(span->data, span->size);
    }
  }
  texts_.Reuse();
  std::size_t offset = 0;
  for (int row = 0; row < storedRows_; ++row) {
    if (!liveRow(row)) continue;
    for (int col = 1; col < colCount_; ++col) {
      Span* span = Slot(col, row);
      const std::string_view text(saved.data() + offset, span->size);
      offset += span->size;
      *span = Keep(text);
    }
  }
}

void Table::RowWriter::SetRow(int row, std::initializer_list<std::string_view> texts) {
  if (row < next_ || row >= end_) return;
  while (next_ < row) EmptyRow(next_++);
  Span* span = table_.Slot(1, row);
  Span* const rowEnd = span + static_cast<std::size_t>(table_.colCount_ - 1);
  std::fill(PutTexts(texts_, span, rowEnd, TotalSize(texts), texts), rowEnd, Span{nullptr, 0});
  ++next_;
}

void Table::RowWriter::EmptyRow(int row) {
  Span* span = table_.Slot(1, row);
  std::fill(span, span + static_cast<std::size_t>(table_.colCount_ - 1), Span{nullptr, 0});
}

void Table::RowWriter::EmptyTheRest() {
  for (; next_ < end_; ++next_) EmptyRow(next_);
}

std::size_t Table::TotalSize(std::initializer_list<std::string_view> texts) {
  std::size_t total = 0;
  for (const std::string_view text : texts) total += text.size();
  return total;
}

// The texts copied into one piece of `room`, the spans from `span` on
// viewing them, as many as there is room for before `end`; returns the
// span after the last one set.
Table::Span* Table::PutTexts(TextRoom& room, Span* span, Span* end, std::size_t total,
                             std::initializer_list<std::string_view> texts) {
  char* at = total > 0 ? room.Take(total) : nullptr;
  for (const std::string_view text : texts) {
    if (span == end) break;
    if (text.empty()) {
      *span++ = {nullptr, 0};
      continue;
    }
    std::memcpy(at, text.data(), text.size());
    *span++ = {at, text.size()};
    at += text.size();
  }
  return span;
}

void Table::GrowFor(int row) {
  if (rowCount_ < row + 1) rowCount_ += 1;
}

bool Table::IsEmpty() const { return rowCount_ < 2 || Trim(Cell(1, 1)).empty(); }

}  // namespace vialtrex
