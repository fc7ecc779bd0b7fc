// Copies of a few bytes without a call. Measured by BM_WriteOziWaypoints
// and BM_WriteCompeWaypoints in bench/micro_bench.cpp: a writer appends a
// dozen pieces of a few bytes to every line; with the lines built in one
// plain buffer, copying them inline made the waypoint writers about twice
// as fast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vialtrex {

namespace detail {
// The first and the last sizeof(Word) bytes, which overlap.
template <typename Word>
inline void MoveEnds(char* to, const char* from, std::size_t count) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
}
}  // namespace detail

inline void CopySmall(char* to, const char* from, std::size_t count) {
  if (count >= 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    detail::MoveEnds<std::uint64_t>(to, from, count);
  } else if (count >= 4) {
    detail::MoveEnds<std::uint32_t>(to, from, count);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

}  // namespace vialtrex
