/*
 * Answers expat when a document declares an encoding that expat does not know, by giving it a
 * table of one Unicode number for each of the 256 byte values. The declared name is folded and
 * matched to a table first; an unmatched name ends the call before anything is written to the
 * table. No state is kept between calls.
 */
#include "formats/xml_encodings.h"

#include <string>

#include "formats/windows1252.h"

namespace vialtrex {

namespace {

enum class Table { None, Windows1252, Latin9, Latin1 };

Table TableOf(const XML_Char* name) {
  std::string folded;
  for (const XML_Char* c = name; *c != 0; ++c) {
    char letter = *c;
    if (letter == '-' || letter == '_' || letter == ' ') continue;
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    folded.push_back(letter);
  }
  // The folding drops only "-", "_" and blanks: "Windows-1252" becomes "windows1252" and matches,
  // while "ISO_8859-1:1987" becomes "iso88591:1987" and does not.
  if (folded == "windows1252" || folded == "cp1252" || folded == "xcp1252") {
    return Table::Windows1252;
  }
  if (folded == "iso885915" || folded == "latin9" || folded == "l9") return Table::Latin9;
  if (folded == "iso88591" || folded == "latin1" || folded == "l1") return Table::Latin1;
  return Table::None;
}

// The eight places where ISO-8859-15 parts from Latin-1.
int Latin9Character(int byte) {
  switch (byte) {
    case 0xA4:
      return 0x20AC;
    case 0xA6:
      return 0x0160;
    case 0xA8:
      return 0x0161;
    case 0xB4:
      return 0x017D;
    case 0xB8:
      return 0x017E;
    case 0xBC:
      return 0x0152;
    case 0xBD:
      return 0x0153;
    case 0xBE:
      return 0x0178;
  }
  return byte;
}

}  // namespace

int XMLCALL SingleByteEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  const Table table = TableOf(name);
  if (table == Table::None) return XML_STATUS_ERROR;
  for (int byte = 0; byte < 256; ++byte) {
    switch (table) {
      case Table::Windows1252:
        info->map[byte] = static_cast<int>(Windows1252Character(static_cast<unsigned char>(byte)));
        break;
      case Table::Latin9:
        info->map[byte] = Latin9Character(byte);
        break;
      default:
        // Latin-1 bytes carry the numbers of the first 256 Unicode characters, so 0xE9 stands for
        // U+00E9.
        info->map[byte] = byte;
    }
  }
  // One byte for one character: nothing to convert by hand.
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace vialtrex
