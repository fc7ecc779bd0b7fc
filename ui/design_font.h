#pragma once

#include <QFont>

namespace vialtrex::ui {

// The windows' font: the design's sans serif of 11-pixel characters. Its
// stand-in on a Linux desktop, DejaVu Sans, runs a sixth wider than the
// design's font, so the semi-condensed cut is asked for (DejaVu Sans
// Condensed, or the regular cut narrowed where that is missing): the
// design's boxes then hold their usual texts.
QFont DesignFont();

}  // namespace vialtrex::ui
