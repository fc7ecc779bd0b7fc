#pragma once

namespace vialtrex::ui {

// Qt's own texts (the file dialog, the buttons of message boxes, the
// progress dialog) in Spanish, as the rest of the program, whatever the
// desktop's language: Qt's Spanish catalogue, from Debian's
// qt6-translations-l10n. False when the catalogue is missing; Qt's texts
// then stay in English.
bool InstallSpanishTranslations();

}  // namespace vialtrex::ui
