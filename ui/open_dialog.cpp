#include "ui/open_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace vialtrex::ui {

OpenDialog::OpenDialog(QWidget* window) : QObject(window), window_(window) {}

QString OpenDialog::Execute(const QString& filter) {
  if (dialog_ == nullptr) {
    dialog_ = new QFileDialog(window_, QStringLiteral("Abrir"));
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile, not ExistingFile: a name that does not exist is accepted.
    dialog_->setFileMode(QFileDialog::AnyFile);
    dialog_->setSizeGripEnabled(true);
  }
  dialog_->setNameFilter(filter);
  if (!lastName_.isEmpty()) dialog_->selectFile(lastName_);
  if (dialog_->exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog_->selectedFiles();
  if (chosen.isEmpty()) return {};
  lastName_ = chosen.first();
  return lastName_;
}

}  // namespace vialtrex::ui
