#include "ui/open_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace vialtrex::ui {

OpenDialog::OpenDialog(QWidget* window) : QObject(window), window_(window) {}

QString OpenDialog::Execute(const QString& filter) {
  // A fresh dialog each time: one kept from use to use keeps the popup of
  // its name completer as well, which stays over the window when a typed
  // path is taken with Enter while the popup shows.
  QFileDialog dialog(window_, QStringLiteral("Abrir"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile, not ExistingFile: a name that does not exist is accepted.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  dialog.setNameFilter(filter);
  if (!lastFolder_.isEmpty()) dialog.setDirectory(lastFolder_);
  if (!lastName_.isEmpty()) dialog.selectFile(lastName_);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  lastName_ = chosen.first();
  lastFolder_ = dialog.directory().absolutePath();
  return lastName_;
}

}  // namespace vialtrex::ui
