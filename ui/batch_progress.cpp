#include "ui/batch_progress.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QProgressDialog>

#include "ui/host_path.h"

namespace vialtrex::ui {

namespace {

// The dialog's width in average characters: wide enough for most names,
// and fixed, so that a longer name never resizes the window. A window
// manager answers a resize only later, and the dialog would show each
// name one file late.
constexpr int kDialogChars = 60;

}  // namespace

BatchProgress::BatchProgress(QWidget* window, int delayMs, std::function<void()> show,
                             std::function<void()> converted)
    : window_(window), delayMs_(delayMs), show_(std::move(show)), converted_(std::move(converted)) {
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
    dialog_->setFixedWidth(QFontMetrics(dialog_->font()).averageCharWidth() * kDialogChars);
    dialog_->show();
  }
  if (dialog_ != nullptr) {
    const QString counter =
        QStringLiteral(" (%1 de %2)").arg(index + 1).arg(static_cast<qulonglong>(count));
    const QFontMetrics metrics(dialog_->font());
    const int room = dialog_->width() * 3 / 4 - metrics.horizontalAdvance(counter);
    const QString name = metrics.elidedText(ShownName(ws.CurrentFile), Qt::ElideMiddle, room);
    dialog_->setMaximum(static_cast<int>(count));
    dialog_->setValue(static_cast<int>(index));
    dialog_->setLabelText(QStringLiteral("Convirtiendo %1").arg(name) + counter);
    // Drawn now, before the file is converted, not when the next paint
    // comes due: by then the batch may be on the next file.
    dialog_->repaint();
  }
  QCoreApplication::processEvents();
}

bool BatchProgress::AfterFile(const Workspace& /*ws*/, const std::string& /*path*/,
                              const OpenResult& /*result*/) {
  converted_();
  QCoreApplication::processEvents();
  return !Cancelled();
}

bool BatchProgress::Cancelled() const { return dialog_ != nullptr && dialog_->wasCanceled(); }

}  // namespace vialtrex::ui
