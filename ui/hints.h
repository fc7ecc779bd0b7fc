// The buttons' hints: three lines, shown half a second after the pointer
// comes to rest and hidden seven seconds later.
#pragma once

class QWidget;

namespace vialtrex::ui {

constexpr int kHintPauseMs = 500;
constexpr int kHintHidePauseMs = 7000;

// Qt 6 has no application-wide setting for either time. The wake-up delay
// is a style hint that QApplication asks its style for before it shows a
// tool tip, so a proxy over the current style answers 500 ms for every
// window; the display time is each widget's own toolTipDuration, which
// QWidget hands to QToolTip::showText. Installing the proxy twice is
// harmless.
void InstallHintPause();
void SetHint(QWidget* widget, const char* utf8Lines);

}  // namespace vialtrex::ui
