// Work over a long array shared out among a few threads a block at a time:
// the window reads and projects a million track points so before it draws
// them, which one core does in a few tenths of a second.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <thread>

#include "core/speed/at_once.h"

namespace vialtrex {

// Points to a block: small enough for the blocks to share out evenly,
// large enough that handing one out costs nothing beside its work. A
// multiple of any word's bits, so that blocks of a std::vector<bool> are
// words of their own.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 16;
// Threads at most: more would wait on memory rather than work.
inline constexpr unsigned kBlockThreads = 8;

inline std::size_t BlockCount(std::size_t count) { return (count + kBlockSize - 1) / kBlockSize; }

// Calls `work(block, first, end)` for every block of `count` items, on up
// to kBlockThreads threads (this one included); returns when all are done.
// `work` must not throw.
template <typename Work>
void ForEachBlock(std::size_t count, const Work& work) {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kBlockThreads);
  ForEachAtOnce(BlockCount(count), threads, [&](std::size_t block) {
    const std::size_t first = block * kBlockSize;
    work(block, first, std::min(count, first + kBlockSize));
  });
}

// Touches every page of fresh room, a few hundred pages at a time on
// several cores: in a virtual machine the first touch of each page costs
// microseconds, and a million points take thousands of pages.
inline void TouchPages(void* data, std::size_t bytes) {
  constexpr std::size_t kPage = 4096;
  constexpr std::size_t kPagesAtOnce = 256;
  volatile unsigned char* const room = static_cast<unsigned char*>(data);
  const std::size_t pages = (bytes + kPage - 1) / kPage;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kBlockThreads);
  ForEachAtOnce((pages + kPagesAtOnce - 1) / kPagesAtOnce, threads, [&](std::size_t run) {
    const std::size_t end = std::min(pages, (run + 1) * kPagesAtOnce);
    for (std::size_t page = run * kPagesAtOnce; page < end; ++page) room[page * kPage] = 0;
  });
}

// The standard allocator, but room of a megabyte or more comes with its
// pages touched (TouchPages), so that filling it costs no more than
// writing it.
template <typename T>
struct TouchedAllocator {
  using value_type = T;
  static constexpr std::size_t kTouchedFrom = std::size_t{1} << 20;

  TouchedAllocator() = default;
  template <typename U>
  TouchedAllocator(const TouchedAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    T* data = std::allocator<T>().allocate(count);
    if (count * sizeof(T) >= kTouchedFrom) TouchPages(data, count * sizeof(T));
    return data;
  }
  void deallocate(T* data, std::size_t count) noexcept {
    std::allocator<T>().deallocate(data, count);
  }
  template <typename U>
  bool operator==(const TouchedAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace vialtrex
