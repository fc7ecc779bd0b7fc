#include "ui/help_window.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/help_text.h"
#include "ui/outer_size.h"

namespace {

QFont FixedPitchFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(11);
  if (QFontInfo(font).fixedPitch()) return font;
  QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  system.setPixelSize(11);
  return system;
}

}  // namespace

TFmHelp::TFmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FmHelp"));
  setWindowTitle(QStringLiteral("Ayuda"));
  vialtrex::ui::KeepOuterSize(this, {586, 414});

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(8, 12, 561, 325);
  Memo1->setFont(FixedPitchFont());
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setPlainText(vialtrex::ui::HelpText());

  BtnSalir = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                             QStringLiteral("&Salir"), this);
  BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
  BtnSalir->setGeometry(244, 348, 89, 25);
  connect(BtnSalir, &QPushButton::clicked, this, &TFmHelp::BtnSalirClick);

  setTabOrder(Memo1, BtnSalir);
  Memo1->setFocus();
}

// Closing only hides: the window and whatever the user typed stay.
void TFmHelp::BtnSalirClick() { close(); }

void TFmHelp::ShowAt(const QPoint& topLeft) {
  move(topLeft);  // a window's position is that of its frame
  show();
  raise();
  activateWindow();
}
