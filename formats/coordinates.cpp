/*
 * Strips blanks and at most one sign, so IsPlainDecimal judges "5.2" for " -5.2".
 */
#include "formats/coordinates.h"

#include "core/text.h"

namespace vialtrex {

bool IsReadableCoordinate(std::string_view cell) {
  std::string_view text = Trim(cell);
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  return IsPlainDecimal(text);
}

}  // namespace vialtrex
