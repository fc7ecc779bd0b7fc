#include "core/speed/two_core_rows.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

#include "core/speed/large_pages.h"

namespace vialtrex {

namespace {

// Below this many rows a thread costs more than it saves.
constexpr int kTwoCoreRows = 20000;

// In blocks of whole large pages: growing one buffer would touch every
// page afresh, and where a first touch is costly that undid the gain.
class MemoryStream final : public OutputStream {
 public:
  IoResult Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (blocks_.empty() || blocks_.back().used == kLargePage) {
        blocks_.push_back({AllocateLarge<char>(kLargePage), 0});
      }
      Block& block = blocks_.back();
      const std::size_t piece = std::min(bytes.size(), kLargePage - block.used);
      std::memcpy(block.bytes.get() + block.used, bytes.data(), piece);
      block.used += piece;
      bytes.remove_prefix(piece);
    }
    return IoResult::Success();
  }
  IoResult Close() override { return IoResult::Success(); }

  void HandTo(LineSink& sink) const {
    for (const Block& block : blocks_) sink.Block({block.bytes.get(), block.used});
  }

 private:
  struct Block {
    LargeArray<char> bytes;
    std::size_t used;
  };
  std::vector<Block> blocks_;
};

}  // namespace

void FormatRows(LineSink& sink, int first, int last,
                const std::function<void(int row, LineSink& sink)>& line) {
  if (last - first < kTwoCoreRows) {
    for (int row = first; row < last; ++row) line(row, sink);
    return;
  }
  const int middle = first + (last - first) / 2;
  MemoryStream later;
  std::future<void> formatting;
  try {
    formatting = std::async(std::launch::async, [&] {
      LineSink laterSink(later);
      for (int row = middle; row < last; ++row) line(row, laterSink);
      laterSink.Finish();
    });
  } catch (const std::system_error&) {
    // No second thread to be had: one pass here.
    for (int row = first; row < last; ++row) line(row, sink);
    return;
  }
  // The second thread is waited for whatever happens here, since it reads
  // what this frame's caller owns.
  try {
    for (int row = first; row < middle; ++row) line(row, sink);
  } catch (...) {
    formatting.wait();
    throw;
  }
  formatting.get();
  later.HandTo(sink);
}

}  // namespace vialtrex
