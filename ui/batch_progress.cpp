#include "ui/batch_progress.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>

#include "core/paths.h"

namespace vialtrex::ui {

BatchProgress::BatchProgress(QWidget* window, int delayMs, std::function<void()> show,
                             std::function<void()> warnTooShort)
    : window_(window),
      delayMs_(delayMs),
      show_(std::move(show)),
      warnTooShort_(std::move(warnTooShort)) {
  clock_.start();
}

BatchProgress::~BatchProgress() { delete dialog_; }

void BatchProgress::BeforeFile(const Workspace& ws, std::size_t index, std::size_t count) {
  show_();
  if (dialog_ == nullptr && count > 1 && clock_.elapsed() >= delayMs_) {
    // Not modal: the help window stays usable; the open commands are
    // disabled by the window for as long as the batch runs.
    dialog_ = new QProgressDialog(window_);
    dialog_->setWindowTitle(QStringLiteral("Vialtrex"));
    dialog_->setCancelButtonText(QStringLiteral("Cancelar"));
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->show();
  }
  if (dialog_ != nullptr) {
    dialog_->setMaximum(static_cast<int>(count));
    dialog_->setValue(static_cast<int>(index));
    dialog_->setLabelText(QStringLiteral("Convirtiendo %1 (%2 de %3)")
                              .arg(QFile::decodeName(QByteArray::fromStdString(
                                  vialtrex::SplitPath(ws.CurrentFile).name)))
                              .arg(index + 1)
                              .arg(count));
  }
  QCoreApplication::processEvents();
}

bool BatchProgress::AfterFile(const Workspace& /*ws*/, const std::string& /*path*/,
                              const OpenResult& result) {
  show_();
  if (result.status == OpenStatus::TooShort) warnTooShort_();
  QCoreApplication::processEvents();
  return !Cancelled();
}

bool BatchProgress::Cancelled() const { return dialog_ != nullptr && dialog_->wasCanceled(); }

}  // namespace vialtrex::ui
