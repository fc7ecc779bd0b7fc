// Large memory pages for large buffers.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace vialtrex {

constexpr std::size_t kLargePage = std::size_t{1} << 21;

// Asks the host to back the whole large pages inside a buffer that has not
// been touched yet with large pages. Where every first touch of a small
// page is costly (virtual machines above all), a file of a few hundred
// thousand points then loads several times faster. Only a hint: nothing
// changes where the host has no such pages.
void PreferLargePages(void* data, std::size_t size);

struct LargeFree {
  std::size_t alignment;
  void operator()(void* data) const { ::operator delete(data, std::align_val_t(alignment)); }
};
template <typename T>
using LargeArray = std::unique_ptr<T[], LargeFree>;

// Room for `count` elements in an empty vector or string, on large pages
// where the host has them: for a store that a reader fills once, without
// the page faults of 4 KiB pages nor the copies of growing.
template <typename Container>
void ReserveLarge(Container& container, std::size_t count) {
  container.reserve(count);
  PreferLargePages(container.data(), container.capacity() * sizeof(*container.data()));
}

// Room for `count` objects of a trivial type, left untouched. From one
// large page on, the room is aligned to large pages and rounded up to
// whole ones, so that none of it falls back to small pages.
template <typename T>
LargeArray<T> AllocateLarge(std::size_t count) {
  static_assert(std::is_trivial_v<T>);
  std::size_t bytes = count * sizeof(T);
  std::size_t alignment = alignof(std::max_align_t);
  if (bytes >= kLargePage) {
    alignment = kLargePage;
    bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  }
  void* data = ::operator new(bytes, std::align_val_t(alignment));
  PreferLargePages(data, bytes);
  return LargeArray<T>(static_cast<T*>(data), LargeFree{alignment});
}

}  // namespace vialtrex
