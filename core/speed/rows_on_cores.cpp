#include "core/speed/rows_on_cores.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/speed/large_pages.h"

namespace vialtrex {

namespace {

// Below this many rows threads cost more than they save.
constexpr int kSeveralCoreRows = 20000;
// Rows formatted as one part: small enough for the file to be written
// from early on and for the parts to share out evenly, large enough that
// handing one over costs nothing beside it.
constexpr int kPartRows = 8192;
// Threads at most, this one included: beyond them the file's writing,
// which is this thread's, is what waits.
constexpr unsigned kFormatThreads = 4;
// Parts a helper may format ahead of the one being written, for each
// helper: enough to keep the file fed, few enough that the memory held
// stays a few megabytes.
constexpr int kPartsAheadPerHelper = 2;

// Large pages passed from part to part: a part waits in memory only until
// its turn comes, and memory touched once costs nothing the second time.
class PagePool {
 public:
  LargeArray<char> Take() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!free_.empty()) {
        LargeArray<char> page = std::move(free_.back());
        free_.pop_back();
        return page;
      }
    }
    return AllocateLarge<char>(kLargePage);
  }
  void Give(LargeArray<char> page) {
    const std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(std::move(page));
  }

 private:
  std::mutex mutex_;
  std::vector<LargeArray<char>> free_;
};

class MemoryStream final : public OutputStream {
 public:
  explicit MemoryStream(PagePool& pool) : pool_(pool) {}

  IoResult Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (pages_.empty() || pages_.back().used == kLargePage) {
        pages_.reserve(pages_.size() + 1);
        pages_.push_back({pool_.Take(), 0});
      }
      Page& page = pages_.back();
      const std::size_t piece = std::min(bytes.size(), kLargePage - page.used);
      std::memcpy(page.bytes.get() + page.used, bytes.data(), piece);
      page.used += piece;
      bytes.remove_prefix(piece);
    }
    return IoResult::Success();
  }
  IoResult Close() override { return IoResult::Success(); }

  // Written to `sink`; the pages go back to the pool.
  void HandTo(LineSink& sink) {
    for (Page& page : pages_) {
      sink.Block({page.bytes.get(), page.used});
      pool_.Give(std::move(page.bytes));
    }
    pages_.clear();
  }

 private:
  struct Page {
    LargeArray<char> bytes;
    std::size_t used;
  };
  PagePool& pool_;
  std::vector<Page> pages_;
};

struct Part {
  explicit Part(PagePool& pool) : lines(pool) {}
  MemoryStream lines;
  bool done = false;  // under the lock
  std::exception_ptr failure;
};

}  // namespace

void FormatRows(LineSink& sink, int first, int last,
                const std::function<void(int row, LineSink& sink)>& line) {
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kFormatThreads);
  if (last - first < kSeveralCoreRows || cores < 2) {
    for (int row = first; row < last; ++row) line(row, sink);
    return;
  }
  const int partCount = (last - first + kPartRows - 1) / kPartRows;
  const auto rowsOf = [&](int part, LineSink& lines) {
    const int begin = first + part * kPartRows;
    const int end = std::min(last, begin + kPartRows);
    for (int row = begin; row < end; ++row) line(row, lines);
  };
  PagePool pool;
  std::vector<std::unique_ptr<Part>> parts;
  parts.reserve(static_cast<std::size_t>(partCount));
  for (int i = 0; i < partCount; ++i) parts.push_back(std::make_unique<Part>(pool));

  // The next part nobody has taken. This thread takes part i only while
  // it is the next; a helper takes whatever is next, once the parts
  // written have come near enough.
  // A lock and a condition rather than waits on the atomics themselves,
  // which the MinGW-w64 runtime of Debian 12 can miss a wake-up of.
  std::atomic<int> next = 0;
  std::atomic<bool> stop = false;
  std::mutex lock;
  std::condition_variable changed;
  int written = 0;  // parts handed to the file, under the lock
  const int ahead = kPartsAheadPerHelper * static_cast<int>(cores - 1);
  const auto help = [&] {
    for (int i = next++; i < partCount; i = next++) {
      Part& part = *parts[static_cast<std::size_t>(i)];
      {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return written >= i - ahead; });
      }
      if (!stop) {
        try {
          LineSink lines(part.lines);
          rowsOf(i, lines);
          lines.Finish();
        } catch (...) {
          part.failure = std::current_exception();
        }
      }
      {
        const std::lock_guard<std::mutex> held(lock);
        part.done = true;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < cores; ++t) {
    // No thread to be had: fewer helpers, or this thread alone.
    try {
      helpers.emplace_back(help);
    } catch (...) {
      break;
    }
  }
  // The helpers are waited for whatever happens here, since they read
  // what this frame's caller owns.
  const auto joinHelpers = [&] {
    {
      const std::lock_guard<std::mutex> held(lock);
      written = partCount;
    }
    changed.notify_all();
    for (std::thread& helper : helpers) helper.join();
  };
  try {
    for (int i = 0; i < partCount; ++i) {
      int expected = i;
      if (next.compare_exchange_strong(expected, i + 1)) {
        rowsOf(i, sink);
      } else {
        Part& part = *parts[static_cast<std::size_t>(i)];
        {
          std::unique_lock<std::mutex> held(lock);
          changed.wait(held, [&] { return part.done; });
        }
        if (part.failure) std::rethrow_exception(part.failure);
        part.lines.HandTo(sink);
      }
      {
        const std::lock_guard<std::mutex> held(lock);
        written = i + 1;
      }
      changed.notify_all();
    }
  } catch (...) {
    stop = true;
    joinHelpers();
    throw;
  }
  joinHelpers();
}

}  // namespace vialtrex
