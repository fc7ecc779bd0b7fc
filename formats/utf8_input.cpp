#include "formats/utf8_input.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vialtrex {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The characters that Windows-1252 puts at bytes 0x80 to 0x9F; 0 where the
// byte has no character.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// -1 when the character has no Windows-1252 form.
int Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The sequence at `at`: its length and character when it is well formed
// (no overlong forms, no surrogates, nothing past U+10FFFF), otherwise 0
// and, in `length`, the bytes that make up its broken start, so that each
// broken sequence stands for one character.
struct Sequence {
  std::size_t length = 1;
  char32_t character = 0;
  bool valid = false;
};

Sequence ReadSequence(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  Sequence s;
  if (lead < 0x80) {
    s.character = lead;
    s.valid = true;
    return s;
  }
  std::size_t need = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    s.character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    s.character = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    s.character = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return s;  // a continuation byte or a lead byte that never starts one
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (at + k >= text.size()) return s;
    const auto b = static_cast<unsigned char>(text[at + k]);
    if (k == 1 ? (b < low || b > high) : !IsContinuation(b)) return s;
    s.character = (s.character << 6) | (b & 0x3F);
    s.length = k + 1;
  }
  s.valid = true;
  return s;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Sequence s = ReadSequence(text, at);
    if (!s.valid) return false;
    at += s.length;
  }
  return true;
}

bool NamesUtf8(std::string_view line) {
  std::string lower(line);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

// The bytes [begin, end) of the line, line end included, that begins with
// "B" and names UTF-8 before the first line that begins with "G"; begin ==
// end when there is none, or when no "G" line follows it. Lines are cut as
// the loading of a file cuts them.
struct Span {
  std::size_t begin = 0, end = 0;
};

// Where the first line whose trimmed text begins with "G" starts, npos
// when there is none. Found from the "G" bytes rather than line by line:
// an OziExplorer file has no such line, and its every line would be
// walked for nothing.
std::size_t FirstGLine(std::string_view content) {
  const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  for (std::size_t g = content.find('G'); g != std::string_view::npos;
       g = content.find('G', g + 1)) {
    std::size_t start = g;
    while (start > 0 && static_cast<unsigned char>(content[start - 1]) <= 32 &&
           !isLineEnd(content[start - 1])) {
      --start;
    }
    if (start == 0 || isLineEnd(content[start - 1])) return start;
  }
  return std::string_view::npos;
}

Span EncodingLine(std::string_view content) {
  const std::size_t g = FirstGLine(content);
  if (g == std::string_view::npos) return {};
  // The lines before it, cut as the loading of a file cuts them.
  const std::string_view head = content.substr(0, g);
  std::size_t pos = 0;
  while (pos < head.size()) {
    std::size_t end = pos;
    while (end < head.size() && head[end] != '\r' && head[end] != '\n') ++end;
    std::size_t next = end;
    if (next < head.size() && head[next] == '\r') ++next;
    if (next < head.size() && head[next] == '\n') ++next;
    const std::string_view line = TrimBlanks(head.substr(pos, end - pos));
    if (!line.empty() && line.front() == 'B' && NamesUtf8(line)) return {pos, next};
    pos = next;
  }
  return {};
}

// Where the first byte above 0x7F lies, npos in text of plain ASCII.
// Thirty-two bytes at a time: a track of a million ASCII lines is walked
// at memory speed.
std::size_t FirstHighByte(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t at = 0;
  for (; at + 32 <= text.size(); at += 32) {
    std::uint64_t words[4];
    std::memcpy(words, text.data() + at, sizeof words);
    if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) break;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return at;
  }
  return std::string_view::npos;
}

std::string_view UpToNul(std::string_view content) { return content.substr(0, content.find('\0')); }

}  // namespace

std::string Utf8ToWindows1252(std::string_view text, std::size_t& replaced) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++at;
      continue;
    }
    const Sequence s = ReadSequence(text, at);
    const int byte = s.valid ? Windows1252Byte(s.character) : -1;
    if (byte < 0) {
      out.push_back('?');
      ++replaced;
    } else {
      out.push_back(static_cast<char>(byte));
    }
    at += s.length;
  }
  return out;
}

Utf8Decoding DecodeUtf8Input(std::string_view content, std::string& decoded) {
  Utf8Decoding result;
  // Nothing after a NUL is ever read, so nothing after it is judged or
  // counted either.
  std::string_view text = UpToNul(content);
  const bool marked = text.starts_with(kByteOrderMark);
  if (marked) text.remove_prefix(kByteOrderMark.size());
  const Span line = EncodingLine(text);
  const bool named = line.begin != line.end;
  if (!marked && !named) {
    // A Windows-1252 file with any letter beyond ASCII ("º", "ñ") is
    // almost never valid UTF-8; a file in UTF-8 that holds one is.
    const std::size_t high = FirstHighByte(text);
    if (high == std::string_view::npos || !IsValidUtf8(text.substr(high))) return result;
  }

  result.utf8 = true;
  decoded = Utf8ToWindows1252(text.substr(0, line.begin), result.replaced);
  decoded += Utf8ToWindows1252(text.substr(line.end), result.replaced);
  return result;
}

}  // namespace vialtrex
