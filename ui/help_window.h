// The help window: a fixed text the user may scroll and even edit, kept
// from one showing to the next.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TFmHelp : public QWidget {
  Q_OBJECT

 public:
  explicit TFmHelp(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* BtnSalir;

  void BtnSalirClick();

  // Places the window's outer top-left corner at `topLeft` and brings it
  // to the front, shown if it was hidden.
  void ShowAt(const QPoint& topLeft);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
