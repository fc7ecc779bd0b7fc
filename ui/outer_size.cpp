/*
 * Resizes a window at once, then corrects that size through an event filter that serves one show
 * event and deletes itself.
 */
#include "ui/outer_size.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vialtrex::ui {

namespace {

class FirstShow final : public QObject {
 public:
  FirstShow(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      window_->removeEventFilter(this);
      // Captures copies, as this filter may be gone when the timer fires; destroying the window
      // cancels the call.
      QTimer::singleShot(0, window_, [window = window_, outer = outer_] {
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        // With outer 800x600 and a frame adding 2x30, the inside becomes 798x570.
        if (frame.width() > 0 || frame.height() > 0) window->resize(outer - frame);
      });
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* window_;
  QSize outer_;
};

}  // namespace

void KeepOuterSize(QWidget* window, QSize outer) {
  window->resize(outer);
  window->installEventFilter(new FirstShow(window, outer));
}

}  // namespace vialtrex::ui
