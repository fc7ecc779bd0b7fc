// Start-up: the application, its title and icon, the main window (which
// creates the hidden help window) and the event loop. Nothing is saved.
#include <QApplication>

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
  return QApplication::exec();
}
