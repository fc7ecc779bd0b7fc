#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Vialtrex");
  QMainWindow window;
  window.setWindowTitle("Vialtrex");
  window.resize(640, 480);
  window.show();
  return QApplication::exec();
}
