// Byte-exact text primitives shared by every reader and writer.
// Positions and counts follow the file formats' 1-based conventions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vialtrex {

// Every line a reader looks at is brought to this width first.
constexpr std::size_t kLineWidth = 200;

std::string PadRight(std::string_view text, std::size_t width);
std::string FixWidth(std::string_view text, std::size_t width = kLineWidth);

// A line filled up with blanks to the line width in a buffer that every
// call reuses, so that a reader pads each line without an allocation; a
// line of the width or longer comes back as it is, never cut. The view
// lasts until the next call (or as long as `text`).
class LineBuffer {
 public:
  std::string_view Fix(std::string_view text);

 private:
  char bytes_[kLineWidth];
};

// Cuts the first comma-separated field off `line`. Nothing is trimmed and
// quotes mean nothing: blanks belong to their field.
void NextField(std::string& line, std::string& field);
std::string_view NextField(std::string_view& line);

// Removes every byte of value 32 or less at both ends (bytes above 127 stay).
std::string_view Trim(std::string_view text);

// Characters i to i + n - 1, counted from 1, with the clamping rules of the
// formats: i below 1 counts as 1, a negative n or an i past the end gives "".
std::string_view Piece(std::string_view text, long i, long n);

// The fourth character from the end; for texts of one to three characters,
// the first one.
std::string_view FourthFromEnd(std::string_view text);

// 1-based position of the first occurrence of `needle`, 0 when absent or
// when either text is empty.
std::size_t Position(std::string_view needle, std::string_view haystack);
bool Contains(std::string_view haystack, std::string_view needle);

std::string DecimalText(long long number);

// Digits with at most one point and at least one digit: no sign, no
// exponent, no blanks.
bool IsPlainDecimal(std::string_view text);

// Texts compared with ASCII letters taken without regard to case, as file
// extensions are ("Viaje.RTE" ends with ".rte"); other bytes as they are.
bool EqualNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view end);

}  // namespace vialtrex
