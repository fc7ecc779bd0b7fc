#include "ui/help_window.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <algorithm>

#include "ui/design_font.h"
#include "ui/help_text.h"
#include "ui/outer_size.h"

namespace {

constexpr QSize kDesignSize(586, 414);

// Whether every character of the help text takes the same width, so that
// its indented examples line up. Asked of the glyphs rather than of the
// font's own flag, which some monospaced fonts (Noto Sans Mono, which
// fontconfig gives for "Courier New" where it is installed) do not set.
bool LinesUp(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char('m'));
  for (const QChar c : QStringLiteral("il.W\\ áñ")) {
    if (metrics.horizontalAdvance(c) != width) return false;
  }
  return true;
}

QFont FixedPitchFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(11);
  if (QFontInfo(font).fixedPitch() || LinesUp(font)) return font;
  QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  system.setPixelSize(11);
  return system;
}

}  // namespace

TFmHelp::TFmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FmHelp"));
  setWindowTitle(QStringLiteral("Ayuda"));
  setFont(vialtrex::ui::DesignFont());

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

  // Esc closes the window, as it closes a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &TFmHelp::BtnSalirClick);

  // Room for both controls whole.
  constexpr int kMargin = 4;
  setMinimumSize(Memo1->geometry().right() + 1 + kMargin,
                 BtnSalir->geometry().bottom() + 1 + kMargin);
  vialtrex::ui::KeepOuterSize(this, kDesignSize);
}

// At the design's size the controls stand where the design has them; a
// larger window gives the text box all it gains, with the button below it
// in the middle.
void TFmHelp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize design = (kDesignSize - frame).expandedTo(minimumSize());
  const int wider = std::max(0, width() - design.width());
  const int taller = std::max(0, height() - design.height());
  Memo1->setGeometry(8, 12, 561 + wider, 325 + taller);
  BtnSalir->move(244 + wider / 2, 348 + taller);
}

// Closing only hides: the window and whatever the user typed stay.
void TFmHelp::BtnSalirClick() { close(); }

void TFmHelp::ShowAt(const QPoint& topLeft) {
  move(topLeft);  // a window's position is that of its frame
  show();
  raise();
  activateWindow();
}
