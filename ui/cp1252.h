// Cell texts and the version and datum boxes hold Windows-1252 bytes; they
// become QString only to be shown.
#pragma once

#include <QString>
#include <string_view>

namespace vialtrex::ui {

// Every byte maps to its own character, the five bytes that Windows-1252
// leaves unassigned included (to the C1 controls of the same value), so no
// two bytes ever look alike on screen.
QString DecodeCp1252(std::string_view bytes);

}  // namespace vialtrex::ui
