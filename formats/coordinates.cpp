#include "formats/coordinates.h"

#include "core/text.h"

namespace vialtrex {

bool IsReadableCoordinate(std::string_view cell) {
  std::string_view text = Trim(cell);
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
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

}  // namespace vialtrex
