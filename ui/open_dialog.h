// The one file-open dialog both commands share. It accepts a typed name
// that names no file (the folder batch needs only its folder) and offers
// the last chosen name again, whichever command chose it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QFileDialog;
class QWidget;

namespace vialtrex::ui {

class OpenDialog final : public QObject {
  Q_OBJECT

 public:
  explicit OpenDialog(QWidget* window);

  // The chosen path, or empty when the user cancelled.
  QString Execute(const QString& filter);

 private:
  QWidget* window_;
  QPointer<QFileDialog> dialog_;  // made on first use: tests never need one
  QString lastName_;
};

}  // namespace vialtrex::ui
