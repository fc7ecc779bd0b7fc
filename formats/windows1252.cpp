/*
 * Maps each Windows-1252 byte to its Unicode character, by table or by equal number, and appends
 * that as one to three UTF-8 bytes.
 */
#include "formats/windows1252.h"

namespace vialtrex {

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // The shift binds tighter than the "|": 0xE9 gives C3 A9.
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are enough because table entries have 16 bits: 0x20AC gives E2 82 AC.
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t Windows1252Character(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char32_t{byte};
}

void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes) {
  for (const char b : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test below
    // unconverted.
    const auto byte = static_cast<unsigned char>(b);
    if (byte < 0x80) {
      out += b;
    } else {
      AppendUtf8(out, Windows1252Character(byte));
    }
  }
}

}  // namespace vialtrex
