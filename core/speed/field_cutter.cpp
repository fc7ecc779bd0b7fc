#include "core/speed/field_cutter.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vialtrex {

// Measured by BM_ReadOziWaypoints and BM_ReadOziRoute in
// bench/micro_bench.cpp: cutting fields is most of a reader's time, so the
// commas are found eight bytes at a time.
bool CutFields(std::string_view line, std::string_view* fields, std::size_t count) {
  const char* const text = line.data();
  const std::size_t size = line.size();
  std::size_t cut = 0;
  std::size_t start = 0;  // of the field being cut
  std::size_t pos = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time where every x86-64 build has the instructions
  // (wpt200k in bench/run_bench.sh: cutting took a fifth of the
  // conversion's instructions, eight bytes at a time).
  const __m128i kComma = _mm_set1_epi8(',');
  for (; cut < count && pos + 16 <= size; pos += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + pos));
    auto commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, kComma)));
    while (commas != 0 && cut < count) {
      const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(commas));
      fields[cut++] = std::string_view(text + start, at - start);
      start = at + 1;
      commas &= commas - 1;
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: a mask with the high bit of every byte that
    // is a comma, lowest address first.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kCommas = 0x2C2C2C2C2C2C2C2CULL;
    for (; cut < count && pos + 8 <= size; pos += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + pos, 8);
      const std::uint64_t x = word ^ kCommas;
      std::uint64_t commas = ~(((x & kLow7) + kLow7) | x | kLow7);
      while (commas != 0 && cut < count) {
        const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(commas) >> 3);
        fields[cut++] = std::string_view(text + start, at - start);
        start = at + 1;
        commas &= commas - 1;
      }
    }
  }
  for (; cut < count && pos < size; ++pos) {
    if (text[pos] != ',') continue;
    fields[cut++] = std::string_view(text + start, pos - start);
    start = pos + 1;
  }
  const bool closed = cut == count;
  // What follows the last comma is one more field, and after it the line
  // is used up.
  if (cut < count) fields[cut++] = std::string_view(text + start, size - start);
  while (cut < count) fields[cut++] = {};
  return closed;
}

}  // namespace vialtrex
