// Windows-1252, the one encoding of the OziExplorer and CompeGPS files, as
// the UTF-8 of XML.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vialtrex {

// Appends the UTF-8 form of Windows-1252 bytes; the five bytes the code
// page leaves undefined keep the control character of the same number.
void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes);

// The character of one byte, read the same way.
char32_t Windows1252Character(unsigned char byte);

}  // namespace vialtrex
