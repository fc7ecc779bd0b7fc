/*
 * Cuts, pads, trims, searches and compares texts byte by byte, without a locale. Functions that
 * return views copy nothing, so a result lasts only as long as its text; the line buffer copies
 * only what it pads.
 */
#include "core/text.h"

#include <algorithm>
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
  // A longer line is taken whole: cutting it would cut real comments.
  if (text.size() >= kLineWidth) return text;
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
  std::memset(bytes_ + text.size(), ' ', kLineWidth - text.size());
  return {bytes_, kLineWidth};
}

// "a,,b" gives "a", "" and "b". After the last field `line` is empty, as it is after the "a" of
// "a,".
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
  // `rest` views `line`, so the remainder is copied into a new string before `line` is replaced.
  line = std::string(rest);
}

std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  // Past this check some byte above 32 exists, so the loop from the end needs no bound.
  if (begin == text.size()) return {};
  std::size_t end = text.size();
  while (static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

std::string_view Piece(std::string_view text, long i, long n) {
  if (text.empty() || n < 0) return {};
  if (i < 1) i = 1;
  // substr throws for a start past the end but shortens a count that runs over it, so only the
  // start is checked.
  if (static_cast<std::size_t>(i) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(n));
}

std::string_view FourthFromEnd(std::string_view text) {
  // Six characters give the start 3; two give -1, which Piece raises to 1.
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

bool IsPlainDecimal(std::string_view text) {
  bool digits = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  const auto folded = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // Sizes come first: std::equal reads as many bytes of `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return folded(x) == folded(y); });
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace vialtrex
