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

void Table::StoreRows(int row) {
  const std::size_t width = static_cast<std::size_t>(colCount_ - 1);
  while (storedRows_ <= row) {
    const auto block = static_cast<std::size_t>(storedRows_) / kBlockRows;
    if (block == blocks_.size()) {
      // Left uninitialised: only the rows actually stored get touched.
      const std::size_t count = kBlockRows * width;
      blocks_.push_back(AllocateLarge<Span>(count));
    }
    const auto end =
        static_cast<int>(std::min(static_cast<std::size_t>(row) + 1, (block + 1) * kBlockRows));
    Span* first = Slot(1, storedRows_);
    std::fill(first, first + static_cast<std::size_t>(end - storedRows_) * width, Span{nullptr, 0});
    storedRows_ = end;
  }
}

Table::Span Table::Keep(std::string_view text) {
  if (text.empty()) return {nullptr, 0};
  char* at = Room(text.size());
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

// `size` bytes in the chunks, counted as kept.
char* Table::Room(std::size_t size) {
  for (;;) {
    if (chunkIndex_ < chunks_.size()) {
      Chunk& chunk = chunks_[chunkIndex_];
      if (chunk.size - chunkUsed_ >= size) {
        char* at = chunk.bytes.get() + chunkUsed_;
        chunkUsed_ += size;
        kept_ += size;
        return at;
      }
      if (chunkIndex_ + 1 < chunks_.size()) {
        ++chunkIndex_;
        chunkUsed_ = 0;
        continue;
      }
    }
    std::size_t chunkSize =
        chunks_.empty() ? kFirstChunk
                        : std::min(std::max(chunks_.back().size * 2, kLargePage), kLargestChunk);
    chunkSize = std::max(chunkSize, size);
    chunks_.push_back({AllocateLarge<char>(chunkSize), chunkSize});
    chunkIndex_ = chunks_.size() - 1;
    chunkUsed_ = 0;
  }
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
  std::size_t total = 0;
  for (const std::string_view text : texts) total += text.size();
  if (row >= storedRows_) {
    if (total == 0) return;
    StoreRows(row);
  }
  char* at = total > 0 ? Room(total) : nullptr;
  Span* span = Slot(first, row);
  for (const std::string_view text : texts) {
    if (text.empty()) {
      *span++ = {nullptr, 0};
      continue;
    }
    std::memcpy(at, text.data(), text.size());
    *span++ = {at, text.size()};
    at += text.size();
  }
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
  if (kept_ <= 2 * live + kSlack) return;

  std::string saved;
  saved.reserve(live);
  for (int row = 0; row < storedRows_; ++row) {
    if (!liveRow(row)) continue;
    for (int col = 1; col < colCount_; ++col) {
      const Span* span = Slot(col, row);
      if (span->size > 0) saved.append(span->data, span->size);
    }
  }
  chunkIndex_ = 0;
  chunkUsed_ = 0;
  kept_ = 0;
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

void Table::GrowFor(int row) {
  if (rowCount_ < row + 1) rowCount_ += 1;
}

bool Table::IsEmpty() const { return rowCount_ < 2 || Trim(Cell(1, 1)).empty(); }

}  // namespace vialtrex
