// Start-up: the application, its title and icon, the main window (which
// creates the hidden help window) and the event loop. Nothing is saved.
#include <QApplication>
#include <QTimer>

#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/translations.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The application title. Not set as Qt's display name, which Qt would
  // append to every window caption.
  QApplication::setApplicationName(QStringLiteral("Vialtrex"));
  QGuiApplication::setDesktopFileName(QStringLiteral("vialtrex"));
  QApplication::setWindowIcon(vialtrex::ui::Picture("vialtrex"));
  vialtrex::ui::InstallSpanishTranslations();
  TForm1 Form1;
  Form1.show();
  // Files and folders given on the command line (a file manager's "Open
  // with") are converted once the window is up, as if dropped on it.
  const QStringList paths = QApplication::arguments().mid(1);
  if (!paths.isEmpty()) {
    QTimer::singleShot(0, &Form1, [&Form1, paths] { Form1.OpenPaths(paths); });
  }
  return QApplication::exec();
}
