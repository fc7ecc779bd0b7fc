/*
 * Sets tool-tip timing by two routes: an application style for the delay, a widget property for
 * the duration.
 */
#include "ui/hints.h"

#include <QApplication>
#include <QProxyStyle>
#include <QWidget>

namespace vialtrex::ui {

namespace {

class HintPauseStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintPauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void InstallHintPause() {
  // Keeps a repeated call from replacing the proxy with an identical one.
  if (dynamic_cast<HintPauseStyle*>(QApplication::style()) != nullptr) return;
  // QApplication takes ownership, so nothing here deletes it.
  QApplication::setStyle(new HintPauseStyle);
}

void SetHint(QWidget* widget, const char* utf8Lines) {
  widget->setToolTip(QString::fromUtf8(utf8Lines));
  widget->setToolTipDuration(kHintHidePauseMs);
}

}  // namespace vialtrex::ui
