// The file-open dialog both commands share. It accepts a typed name that
// names no file (the folder batch needs only its folder) and offers the
// last chosen name and folder again, whichever command chose them.
#pragma once

#include <QObject>
#include <QString>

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
  QString lastName_;
  QString lastFolder_;
};

}  // namespace vialtrex::ui
