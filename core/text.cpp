#include "core/text.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vialtrex {

std::string PadRight(std::string_view text, std::size_t width) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

std::string FixWidth(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return PadRight(text, width);
}

std::string_view LineBuffer::Fix(std::string_view text) {
  const std::size_t kept = text.size() < kLineWidth ? text.size() : kLineWidth;
  if (kept > 0) std::memcpy(bytes_, text.data(), kept);
  std::memset(bytes_ + kept, ' ', kLineWidth - kept);
  return {bytes_, kLineWidth};
}

bool CutFields(std::string_view line, std::string_view* fields, std::size_t count) {
  const char* const text = line.data();
  const std::size_t size = line.size();
  std::size_t cut = 0;
  std::size_t start = 0;  // of the field being cut
  std::size_t pos = 0;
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

std::string_view NextField(std::string_view& line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    std::string_view field = line;
    line = {};
    return field;
  }
  std::string_view field = line.substr(0, comma);
  line.remove_prefix(comma + 1);
  return field;
}

void NextField(std::string& line, std::string& field) {
  std::string_view rest = line;
  field = std::string(NextField(rest));
  line = std::string(rest);
}

std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  if (begin == text.size()) return {};
  std::size_t end = text.size();
  while (static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

std::string_view Piece(std::string_view text, long i, long n) {
  if (text.empty() || n < 0) return {};
  if (i < 1) i = 1;
  if (static_cast<std::size_t>(i) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(n));
}

std::string_view FourthFromEnd(std::string_view text) {
  return Piece(text, static_cast<long>(text.size()) - 3, 1);
}

std::size_t Position(std::string_view needle, std::string_view haystack) {
  if (needle.empty() || haystack.empty()) return 0;
  const std::size_t at = haystack.find(needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

bool Contains(std::string_view haystack, std::string_view needle) {
  return Position(needle, haystack) > 0;
}

std::string DecimalText(long long number) { return std::to_string(number); }

}  // namespace vialtrex
