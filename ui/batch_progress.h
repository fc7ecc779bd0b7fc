// Keeps the window alive while a command converts its files: the boxes
// and tables follow each file, pending events are handled between files,
// and a batch that takes longer than a moment shows a progress dialog
// whose cancel button stops after the current file.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

#include "conversion/commands.h"

class QProgressDialog;
class QWidget;

namespace vialtrex::ui {

class BatchProgress final : public CommandObserver {
 public:
  // `show` brings the boxes and tables up to date with the workspace;
  // `converted` is told when a file has been handed over.
  BatchProgress(QWidget* window, int delayMs, std::function<void()> show,
                std::function<void()> converted);
  ~BatchProgress() override;
  BatchProgress(const BatchProgress&) = delete;
  BatchProgress& operator=(const BatchProgress&) = delete;

  void BeforeFile(const Workspace& ws, std::size_t index, std::size_t count) override;
  bool AfterFile(const Workspace& ws, const std::string& path, const OpenResult& result) override;

  bool Cancelled() const;

 private:
  QWidget* window_;
  int delayMs_;
  std::function<void()> show_;
  std::function<void()> converted_;
  QElapsedTimer clock_;
  QPointer<QProgressDialog> dialog_;
};

}  // namespace vialtrex::ui
