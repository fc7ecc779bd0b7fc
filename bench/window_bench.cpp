// How soon the window shows a large file once its conversion has ended:
// the waypoint command (the track command for a .plt or .trk) is run on
// FILE with the box unticked, and the time from the conversion's last host
// call to the end of the next paint of both grids, and of the map, is
// printed in milliseconds with the conversion's own time. Then the map is
// panned and zoomed frame after frame, and its frames per second printed.
// Runs offscreen unless told otherwise.
//
//   vialtrex-window-bench FILE.wpt|FILE.plt
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <cstdio>

#include "core/filesystem.h"
#include "ui/main_window.h"
#include "ui/map_pane.h"
#include "ui/map_view.h"

namespace {

using vialtrex::EntryKind;
using vialtrex::IoResult;
using vialtrex::OutputStream;

// The host's file system, noting when it was last called: the last call
// of a conversion is the end of its last output file.
class NotingFileSystem final : public vialtrex::FileSystem {
 public:
  explicit NotingFileSystem(const QElapsedTimer& clock) : clock_(clock) {}
  qint64 LastCallNs() const { return last_; }

  EntryKind Kind(const std::string& path) override { return Note(host_.Kind(path)); }
  IoResult CreateFolder(const std::string& path) override { return Note(host_.CreateFolder(path)); }
  IoResult ReadFile(const std::string& path, std::string& content, std::uint64_t limit) override {
    return Note(host_.ReadFile(path, content, limit));
  }
  std::uint64_t UsableMemory() override { return host_.UsableMemory(); }
  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override {
    return Note(host_.CreateNew(path, out));
  }
  IoResult Rename(const std::string& from, const std::string& to) override {
    return Note(host_.Rename(from, to));
  }
  IoResult RenameNoReplace(const std::string& from, const std::string& to) override {
    return Note(host_.RenameNoReplace(from, to));
  }
  IoResult Remove(const std::string& path) override { return Note(host_.Remove(path)); }
  IoResult FlushFiles(const std::vector<std::string>& files) override {
    return Note(host_.FlushFiles(files));
  }
  IoResult FlushFolders(const std::vector<std::string>& folders) override {
    return Note(host_.FlushFolders(folders));
  }
  void NarrowPermissions(const std::string& path, const std::string& like) override {
    host_.NarrowPermissions(path, like);
  }
  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override {
    return Note(host_.ListNames(folder, names));
  }
  std::string ExecutableFolder() override { return host_.ExecutableFolder(); }
  std::string CurrentFolder() override { return host_.CurrentFolder(); }

 private:
  template <typename T>
  T Note(T result) {
    last_ = clock_.nsecsElapsed();
    return result;
  }
  vialtrex::FileSystem& host_ = vialtrex::HostFileSystem();
  const QElapsedTimer& clock_;
  qint64 last_ = 0;
};

// Notes the end of every paint of a widget.
class PaintWatch final : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == widget_ && event->type() == QEvent::Paint) painted = true;
    return false;
  }

 private:
  QWidget* widget_;
};

bool WaitForPaint(const PaintWatch& a, const PaintWatch& b, const PaintWatch& c,
                  const QElapsedTimer& clock) {
  const qint64 limit = clock.nsecsElapsed() + qint64{30} * 1000 * 1000 * 1000;
  while (!(a.painted && b.painted && c.painted)) {
    if (clock.nsecsElapsed() > limit) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: vialtrex-window-bench FICHERO.wpt|FICHERO.plt\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString file = QString::fromLocal8Bit(argv[1]);

  QElapsedTimer clock;
  clock.start();
  NotingFileSystem fs(clock);
  TForm1 form(fs);
  form.ChooseFile = [&](const QString&) { return file; };
  form.ShowMessage = [](QMessageBox::Icon, const QString& text, const QString&) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
  };
  form.CbTodos->setChecked(false);
  form.ShowMap(true);
  vialtrex::ui::MapView* map = form.MapPane1->Map();

  PaintWatch routes(form.Sgr->viewport());
  PaintWatch points(form.Sgw->viewport());
  PaintWatch drawn(map);
  form.show();
  if (!WaitForPaint(routes, points, drawn, clock)) return 1;

  routes.painted = points.painted = drawn.painted = false;
  const qint64 start = clock.nsecsElapsed();
  const bool track = file.endsWith(QLatin1String(".plt"), Qt::CaseInsensitive) ||
                     file.endsWith(QLatin1String(".trk"), Qt::CaseInsensitive);
  if (track) {
    form.BtnTrackClick();
  } else {
    form.BtnFicWpClick();
  }
  const qint64 returned = clock.nsecsElapsed();
  if (!WaitForPaint(routes, points, routes, clock)) {
    std::fprintf(stderr, "Las tablas no se han dibujado\n");
    return 1;
  }
  const qint64 painted = clock.nsecsElapsed();
  const qint64 converted = fs.LastCallNs();
  // The map follows the tables: its next paint once it holds the file.
  drawn.painted = false;
  for (;;) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (map->Lines().empty()) {
      drawn.painted = false;
    } else if (drawn.painted) {
      break;
    }
  }
  const qint64 mapped = clock.nsecsElapsed();

  // The figures, measured on their own thread meanwhile.
  while (form.MapPane1->Measuring()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  const qint64 measured = clock.nsecsElapsed();

  // Frames as a user's drag and wheel make them: a pan of 8 pixels or a
  // zoom step, each painted whole before the next.
  constexpr int kFrames = 60;
  QElapsedTimer frames;
  frames.start();
  for (int i = 0; i < kFrames; ++i) {
    if (i % 4 == 3) {
      map->View().ZoomAt(i % 8 == 3 ? 1.4142 : 1 / 1.4142, map->width() / 2.0, map->height() / 2.0);
    } else {
      map->View().PanPixels(8, 3);
    }
    map->repaint();
  }
  const double fps = kFrames / (static_cast<double>(frames.nsecsElapsed()) / 1e9);

  const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
  const std::size_t rows = track ? vialtrex::CountTracks(form.ws.Tracks).points
                                 : std::size_t(form.ws.Points.RowCount() - 1);
  std::printf(
      "filas %zu, conversión %.1f ms, orden completa %.1f ms, "
      "del final de la conversión al dibujo de las tablas %.1f ms, al del mapa %.1f ms, "
      "a las cifras %.0f ms; mapa %.0f imágenes por segundo\n",
      rows, ms(converted - start), ms(returned - start), ms(painted - converted),
      ms(mapped - converted), ms(measured - converted), fps);
  return 0;
}
