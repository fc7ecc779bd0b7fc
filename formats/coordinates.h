// Whether a point's coordinates, as a reader took them, can be read: the
// writers copy what they are given, so a point without numbers would go
// out as an empty or garbled point without a word.
#pragma once

#include <string_view>

#include "core/workspace.h"

namespace vialtrex {

// Trimmed, a decimal number: a sign or none, digits, at most one point.
bool IsReadableCoordinate(std::string_view cell);

// Counts the point in ws.UnreadablePoints unless both cells are readable.
inline void CheckCoordinates(Workspace& ws, std::string_view latitude, std::string_view longitude) {
  if (!IsReadableCoordinate(latitude) || !IsReadableCoordinate(longitude)) ++ws.UnreadablePoints;
}

}  // namespace vialtrex
