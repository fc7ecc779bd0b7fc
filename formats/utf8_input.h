// Files saved as UTF-8 by newer CompeGPS software (and by editors): told
// apart from Windows-1252 files and brought to Windows-1252, so that the
// readers, which work on single bytes, see the lines they always see.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vialtrex {

struct Utf8Decoding {
  bool utf8 = false;         // false: `decoded` was not touched
  std::size_t replaced = 0;  // characters without a Windows-1252 form
};

// A file is UTF-8 when it begins with the byte-order mark, when a line
// naming UTF-8 and beginning with "B" comes before its "G" line, or, with
// neither, when the whole of it is valid UTF-8 and holds at least one
// character beyond ASCII. A Windows-1252 file with its one-byte degree
// mark or letters such as "ñ" is not valid UTF-8, so it is not taken for
// one; a file of plain ASCII is the same in both and is read as it is.
//
// For such a file, `decoded` gets its Windows-1252 form, without the
// byte-order mark and without the "B" line that named the encoding; a
// character without a Windows-1252 form, and every broken sequence,
// becomes one "?". Any other content is to be read as it is.
Utf8Decoding DecodeUtf8Input(std::string_view content, std::string& decoded);

// The Windows-1252 form of UTF-8 text, "?" for what has none; `replaced`
// is increased once for every "?" put in.
std::string Utf8ToWindows1252(std::string_view text, std::size_t& replaced);

}  // namespace vialtrex
