// Calls that wait on the disk, made several at a time: a journaling file
// system commits the flushes that wait together in one go, so thousands of
// files flushed eight at a time cost a fraction of one after another.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace vialtrex {

// Flushes waiting at once: enough for the journal to group them, few
// enough that the threads cost nothing beside the disk.
inline constexpr unsigned kFlushesAtOnce = 8;

// Calls `work(i)` for every i below `count`, on up to `threads` threads,
// this one included, and returns when all are done. `work` must not throw.
// Where no further thread can be had, the calls run here.
template <typename Work>
void ForEachAtOnce(std::size_t count, unsigned threads, const Work& work) {
  std::atomic<std::size_t> next = 0;
  const auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads && t < count; ++t) {
    // No thread or no memory to be had: fewer threads, never a joinable
    // one left behind by an exception, which would end the process.
    try {
      helpers.emplace_back(run);
    } catch (...) {
      break;
    }
  }
  run();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace vialtrex
