/*
 * Builds one font whose pixel size keeps text matching the pixel-placed controls.
 */
#include "ui/design_font.h"

namespace vialtrex::ui {

QFont DesignFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setStretch(QFont::SemiCondensed);
  return font;
}

}  // namespace vialtrex::ui
