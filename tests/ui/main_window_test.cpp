// The main window end to end: files are chosen through the window's file
// chooser seam, converted by the core into a temporary folder, and the
// boxes, tables and message boxes are checked afterwards.
#include "ui/main_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <map>

#include "conversion/messages.h"
#include "fixtures.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"
#include "ui/map_pane.h"
#include "ui/map_view.h"
#include "ui/middle_elision.h"
#include "ui/profile_view.h"
#include "ui/report_dialog.h"
#include "ui/translations.h"

using namespace vialtrex::ui_testing;

namespace {

struct Message {
  QMessageBox::Icon icon;
  QString text;
  QString details;
};

// A window whose dialogs are answered by the test.
struct Window {
  explicit Window(vialtrex::FileSystem& fs = vialtrex::HostFileSystem()) : form(fs) {
    form.ChooseFile = [this](const QString& filter) {
      filters.append(filter);
      return chosen;
    };
    form.ShowMessage = [this](QMessageBox::Icon icon, const QString& text, const QString& details) {
      messages.push_back({icon, text, details});
    };
  }

  TForm1 form;
  QString chosen;
  QStringList filters;
  std::vector<Message> messages;
};

QString Cell(QTableView* grid, int row, int col) {
  return grid->model()->index(row, col).data().toString();
}

QStringList Files(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under `folder`, by its path there, with its bytes.
std::map<QString, QByteArray> Tree(const QString& folder) {
  std::map<QString, QByteArray> tree;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    tree[QDir(folder).relativeFilePath(path)] = Bytes(path);
  }
  return tree;
}

// The one choice the window remembers: whether it shows the map.
void RememberMap(bool shown) {
  QSettings(QStringLiteral("Vialtrex"), QStringLiteral("Vialtrex"))
      .setValue(QStringLiteral("ventana/mapa"), shown);
}

QStringList Column(QTableView* grid, int col) {
  QStringList texts;
  for (int row = 0; row < grid->model()->rowCount(); ++row) texts.append(Cell(grid, row, col));
  return texts;
}

// The text a button or label shows: its accelerator mark left out.
QString Shown(QString text) { return text.remove(QLatin1Char('&')); }

// Pixels of the design's maroon in what the widget draws.
int MaroonPixels(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 90 && c.green() < 50 && c.blue() < 50) ++count;
    }
  }
  return count;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The remembered choice lives in a folder of the test's own. The design's
  // places are checked on a window without its map, which the map's own
  // tests show.
  void initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    RememberMap(false);
  }
  void cleanup() { RememberMap(false); }

  void startsAsDesigned() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(313, 160));
    QCOMPARE(form.frameGeometry().size(), QSize(640, 480));
    QVERIFY(form.windowTitle().startsWith(QStringLiteral(" ")));
    QVERIFY(form.windowTitle().contains(
        QString::fromUtf8(" - Oziexplorer <-> Compegps - Versión 1.1 (")));

    struct Place {
      QWidget* widget;
      const char* name;
      QRect rect;
      QString text;
    };
    const Place places[] = {
        {form.BtnRuta, "BtnRuta", {56, 4, 89, 25}, " Ruta"},
        {form.BtnFicWp, "BtnFicWp", {156, 4, 89, 25}, "Waypoint"},
        {form.CbTodos, "CbTodos", {256, 8, 177, 17}, "Todos los ficheros del directorio"},
        {form.BtnAyuda, "BtnAyuda", {452, 4, 89, 25}, "Ayuda"},
        {form.BtnTrack, "BtnTrack", {545, 4, 80, 25}, "Track"},
        {form.Label1, "Label1", {4, 39, 43, 13}, "Fichero"},
        {form.EditFichero, "EditFichero", {56, 34, 569, 21}, ""},
        {form.Label2, "Label2", {4, 59, 43, 13}, QString::fromUtf8("Versión")},
        {form.EditVersion, "EditVersion", {56, 56, 177, 21}, ""},
        {form.Label3, "Label3", {252, 61, 37, 13}, "Datum"},
        {form.EditDatum, "EditDatum", {300, 56, 325, 21}, ""},
        {form.Label4, "Label4", {4, 78, 34, 13}, "Rutas"},
        {form.Sgr, "Sgr", {4, 94, 621, 116}, ""},
        {form.Label5, "Label5", {4, 213, 59, 13}, "Way Point"},
        {form.Sgw, "Sgw", {4, 229, 621, 211}, ""},
    };
    for (const Place& place : places) {
      QCOMPARE(form.findChild<QWidget*>(QString::fromLatin1(place.name)), place.widget);
      // Labels, the check box and the version box widen to their texts
      // where the desktop's font needs it; everything else is exactly in
      // place.
      const bool widens = qobject_cast<QLabel*>(place.widget) || place.widget == form.CbTodos ||
                          place.widget == form.EditVersion;
      QCOMPARE(place.widget->pos(), place.rect.topLeft());
      QCOMPARE(place.widget->height(), place.rect.height());
      if (widens) {
        QVERIFY(place.widget->width() >= place.rect.width());
      } else {
        QCOMPARE(place.widget->width(), place.rect.width());
      }
      QString text;
      if (auto* button = qobject_cast<QAbstractButton*>(place.widget)) text = button->text();
      if (auto* label = qobject_cast<QLabel*>(place.widget)) text = label->text();
      if (auto* edit = qobject_cast<QLineEdit*>(place.widget)) text = edit->text();
      QCOMPARE(Shown(text), place.text);
      if (auto* label = qobject_cast<QLabel*>(place.widget)) {
        QVERIFY(label->font().bold());
        QVERIFY2(MaroonPixels(label) > 10, place.name);
      } else {
        QVERIFY2(!place.widget->accessibleName().isEmpty(), place.name);
      }
    }
    // "También GPX", unticked, clear of every control above and right-aligned
    // with the tables.
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("CbGpx")), form.CbGpx);
    QCOMPARE(Shown(form.CbGpx->text()), QString::fromUtf8("También GPX"));
    QVERIFY(!form.CbGpx->isChecked());
    QVERIFY(!form.CbGpx->accessibleName().isEmpty());
    QCOMPARE(form.CbGpx->geometry().right(), form.Sgr->geometry().right());
    QVERIFY(form.CbGpx->x() > form.Label4->geometry().right());
    for (const Place& place : places) {
      QVERIFY2(!form.CbGpx->geometry().intersects(place.widget->geometry()), place.name);
    }
    // Accelerators that none of the window's texts takes otherwise.
    QCOMPARE(form.CbGpx->shortcut(), QKeySequence(QStringLiteral("Alt+G")));
    // "También KML" beside it, to its left, as clear and as unticked.
    QCOMPARE(Shown(form.CbKml->text()), QString::fromUtf8("También KML"));
    QVERIFY(!form.CbKml->isChecked());
    QVERIFY(!form.CbKml->accessibleName().isEmpty());
    QCOMPARE(form.CbKml->y(), form.CbGpx->y());
    QVERIFY(form.CbKml->x() > form.Label4->geometry().right());
    QVERIFY(form.CbKml->geometry().right() < form.CbGpx->x());
    for (const Place& place : places) {
      QVERIFY2(!form.CbKml->geometry().intersects(place.widget->geometry()), place.name);
    }
    QCOMPARE(form.CbKml->shortcut(), QKeySequence(QStringLiteral("Alt+K")));
    QCOMPARE(form.BtnRuta->shortcut(), QKeySequence(QStringLiteral("Alt+R")));
    QCOMPARE(form.BtnFicWp->shortcut(), QKeySequence(QStringLiteral("Alt+W")));
    QCOMPARE(form.BtnAyuda->shortcut(), QKeySequence(QStringLiteral("Alt+Y")));
    QCOMPARE(form.BtnTrack->shortcut(), QKeySequence(QStringLiteral("Alt+T")));
    QCOMPARE(form.BtnCarpeta->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
    QCOMPARE(form.BtnDetalles->shortcut(), QKeySequence(QStringLiteral("Alt+E")));
    // The status line below the waypoint table, then "Detalles" and "Abrir
    // carpeta" in its row, both idle until a command has run.
    QVERIFY(form.LblEstado->y() > form.Sgw->geometry().bottom());
    QVERIFY(form.rect().contains(form.LblEstado->geometry()));
    QVERIFY(form.rect().contains(form.BtnCarpeta->geometry()));
    QVERIFY(form.LblEstado->geometry().right() < form.BtnDetalles->x());
    QVERIFY(form.BtnDetalles->geometry().right() < form.BtnCarpeta->x());
    QCOMPARE(form.BtnDetalles->y(), form.BtnCarpeta->y());
    QVERIFY(!form.BtnCarpeta->isEnabled());
    QVERIFY(!form.BtnDetalles->isEnabled());
    QVERIFY(form.findChild<QObject*>(QStringLiteral("OpenDialog1")) != nullptr);
    QVERIFY(form.CbTodos->isChecked());
    QCOMPARE(form.focusWidget(), form.BtnRuta);

    // Each table: its titles and one blank data row; the design's widths.
    QCOMPARE(form.Sgr->model()->rowCount(), 1);
    QCOMPARE(form.Sgw->model()->rowCount(), 1);
    QCOMPARE(form.Sgr->model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral(" Comentario"));
    QCOMPARE(form.Sgw->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral(" Wp"));
    QVERIFY(form.Sgr->editTriggers() == QAbstractItemView::NoEditTriggers);
  }

  void hintsAndPictures() {
    TForm1 form;
    const QStringList lines = form.BtnRuta->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Seleccionar el fichero de ruta .rte"));
    QCOMPARE(form.BtnAyuda->toolTip(), form.BtnFicWp->toolTip());
    QCOMPARE(form.BtnFicWp->toolTip().count(QLatin1Char('\n')), 2);
    QCOMPARE(form.BtnTrack->toolTip().split(QLatin1Char('\n')).first(),
             QStringLiteral("Seleccionar el fichero de track .plt o .trk"));
    for (QPushButton* button : {form.BtnRuta, form.BtnFicWp, form.BtnAyuda, form.BtnTrack}) {
      QCOMPARE(button->toolTipDuration(), 7000);
    }
    QVERIFY(form.CbTodos->toolTip().isEmpty());
    QVERIFY(form.Sgw->toolTip().isEmpty());
    QCOMPARE(
        QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, form.BtnAyuda),
        500);

    // The pictures are SVG and must be drawn, not merely found.
    QVERIFY(QImageReader::supportedImageFormats().contains("svg"));
    const QImage icon = form.windowIcon().pixmap(32, 32).toImage();
    QVERIFY(!icon.isNull());
    const QColor middle = icon.pixelColor(16, 8);  // sign face above the lettering
    QVERIFY2(middle.red() > 200 && middle.green() > 160 && middle.blue() < 80,
             qPrintable(middle.name()));
    const QImage folder = form.BtnRuta->icon().pixmap(16, 16).toImage();
    QVERIFY(!folder.isNull());
    QVERIFY(folder.pixelColor(8, 10).alpha() > 0);
    QVERIFY(!form.BtnAyuda->icon().pixmap(18, 18).isNull());
  }

  void convertsOneRouteFileAndThenOneWaypointFile() {
    QTemporaryDir dir;
    const QString route = dir.filePath(QStringLiteral("Sierra.rte"));
    WriteFile(route, kOziRoute);
    Window w;
    w.form.CbTodos->setChecked(false);
    w.chosen = route;
    QTest::mouseClick(w.form.BtnRuta, Qt::LeftButton);

    QCOMPARE(w.filters,
             QStringList{QStringLiteral(
                 "Ficheros de Rutas (*.rte);;Ficheros GPX (*.gpx);;Ficheros KML (*.kml *.kmz)")});
    QCOMPARE(w.form.EditFichero->text(), route);
    QCOMPARE(w.form.EditVersion->text(), QStringLiteral("OziExplorer Route File Version 1.0"));
    QCOMPARE(w.form.EditDatum->text(), QStringLiteral("WGS 84"));
    QCOMPARE(w.form.Sgr->model()->rowCount(), 2);
    QCOMPARE(Cell(w.form.Sgr, 1, 1), QStringLiteral("  2"));
    QCOMPARE(Cell(w.form.Sgr, 1, 2), QStringLiteral("R2              "));
    QCOMPARE(w.form.Sgw->model()->rowCount(), 3);
    QCOMPARE(Cell(w.form.Sgw, 1, 3), QString::fromUtf8("Peñalara        "));
    QCOMPARE(Cell(w.form.Sgw, 2, 6), QStringLiteral("Refugio"));
    QCOMPARE(w.form.Sgw->horizontalHeader()->sectionSize(3), 135);
    QCOMPARE(w.form.Sgr->horizontalHeader()->sectionSize(3), 422);
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))),
             (QStringList{"Sierra.wpt", "Sierra_R1.rte", "Sierra_R2.rte"}));
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))), (QStringList{"Sierra.rte", "Sierra.wpt"}));
    QVERIFY(w.messages.empty());

    const QString points = dir.filePath(QStringLiteral("puntos.wpt"));
    WriteFile(points, kOziWaypoints);
    w.chosen = points;
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);
    QCOMPARE(w.filters.last(),
             QStringLiteral(
                 "Ficheros de Waypoint (*.wpt);;Ficheros GPX (*.gpx);;Ficheros KML (*.kml *.kmz)"));
    QCOMPARE(w.form.EditVersion->text(), QStringLiteral("OziExplorer Waypoint File Version 1.1"));
    QCOMPARE(w.form.Sgr->model()->rowCount(), 1);
    QCOMPARE(Cell(w.form.Sgr, 0, 1), QString());
    QCOMPARE(w.form.Sgw->model()->rowCount(), 1);
    QCOMPARE(Cell(w.form.Sgw, 0, 1), QStringLiteral("W"));
    QCOMPARE(Cell(w.form.Sgw, 0, 3), QStringLiteral("Cumbre"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Compe/puntos.wpt"))));

    // Cancelled with the box unticked: nothing converted, so the boxes
    // and the tables still show the same file.
    w.chosen.clear();
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);
    QCOMPARE(w.form.EditFichero->text(), points);
    QCOMPARE(w.form.EditVersion->text(), QStringLiteral("OziExplorer Waypoint File Version 1.1"));
    QCOMPARE(Cell(w.form.Sgw, 0, 3), QStringLiteral("Cumbre"));

    // Cancelled with the box ticked: nothing at all.
    w.form.CbTodos->setChecked(true);
    w.form.ws.CurrentFile = "kept";
    QTest::mouseClick(w.form.BtnRuta, Qt::LeftButton);
    QCOMPARE(w.form.ws.CurrentFile, std::string("kept"));
    QVERIFY(w.messages.empty());
  }

  // Files given on the window's command line are converted as a drop of
  // them would be; "Abrir carpeta" says so when no file manager starts.
  void openPathsConvertsAndAFolderThatWillNotOpenIsTold() {
    QTemporaryDir dir;
    const QString points = dir.filePath(QStringLiteral("p.wpt"));
    WriteFile(points, kOziWaypoints);
    const QString notes = dir.filePath(QStringLiteral("leeme.txt"));
    WriteFile(notes, "notas");
    Window w;
    w.form.OpenPaths({points, notes});
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Compe/p.wpt"))));
    QCOMPARE(w.form.EditFichero->text(), points);
    QVERIFY(w.messages.empty());
    QVERIFY2(w.form.LblEstado->toolTip().startsWith(QString::fromUtf8(
                 "Waypoints de OziExplorer «p.wpt»: 1 punto. 1 fichero escrito en Compe. Pasados "
                 "por alto, por no ser ficheros de GPS: «leeme.txt».")),
             qPrintable(w.form.LblEstado->toolTip()));
    w.form.OpenFolder = [](const QUrl&) { return false; };
    QTest::mouseClick(w.form.BtnCarpeta, Qt::LeftButton);
    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(w.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(w.messages[0].text.startsWith(QString::fromUtf8("No se pudo abrir la carpeta «") +
                                           dir.filePath(QStringLiteral("Compe"))),
             qPrintable(w.messages[0].text));
    w.form.OpenPaths({notes});
    QVERIFY2(w.form.LblEstado->toolTip().startsWith(
                 QString::fromUtf8("Ningún fichero que convertir. Pasados por alto")),
             qPrintable(w.form.LblEstado->toolTip()));
  }

  // After any command the three boxes and both tables belong to one file:
  // the last one converted, or, when none was, the last one tried, with
  // nothing in the tables and the boxes. The boxes take no typing.
  void theBoxesAndTablesShowOneFile() {
    QTemporaryDir dir;
    const QString route = dir.filePath(QStringLiteral("Sierra.rte"));
    WriteFile(route, kOziRoute);
    WriteFile(dir.filePath(QStringLiteral("Vacio.rte")), "");
    WriteFile(dir.filePath(QStringLiteral("Zz.rte")), "una\r\ndos\r\n");
    const QString lisboa = dir.filePath(QStringLiteral("Lisboa.wpt"));
    WriteFile(lisboa, "G  Datum Lisboa\r\nU  0\r\nW  Castelo 29S 488000 4284000\r\n");
    const QString points = dir.filePath(QStringLiteral("puntos.wpt"));
    WriteFile(points, kOziWaypoints);
    Window w;
    for (QLineEdit* box : {w.form.EditFichero, w.form.EditVersion, w.form.EditDatum}) {
      QVERIFY(box->isReadOnly());
    }

    // A batch whose last files give nothing: the boxes name the file
    // whose rows the tables show.
    w.chosen = dir.filePath(QStringLiteral("Zz.rte"));
    w.form.BtnRutaClick();
    QCOMPARE(w.form.EditFichero->text(), route);
    QCOMPARE(w.form.EditVersion->text(), QStringLiteral("OziExplorer Route File Version 1.0"));
    QCOMPARE(w.form.EditDatum->text(), QStringLiteral("WGS 84"));
    QCOMPARE(Cell(w.form.Sgr, 1, 2), QStringLiteral("R2              "));
    QCOMPARE(Cell(w.form.Sgw, 1, 3), QString::fromUtf8("Peñalara        "));

    // One file that gives nothing: the tables and the boxes are emptied,
    // the file box names it and the status line says why.
    w.form.CbTodos->setChecked(false);
    struct Case {
      QString path;
      const char* why;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("Vacio.rte")), "menos de dos líneas"},
        {dir.filePath(QStringLiteral("Zz.rte")), "no es de OziExplorer ni de CompeGPS"},
        {lisboa, "datum que no se puede convertir"},
        {dir.filePath(QStringLiteral("Falta.rte")), "no existe"},
    };
    for (const Case& c : cases) {
      w.chosen = points;
      w.form.BtnFicWpClick();
      QCOMPARE(w.form.EditDatum->text(), QStringLiteral("WGS 84"));
      w.chosen = c.path;
      if (c.path.endsWith(QStringLiteral(".wpt"))) {
        w.form.BtnFicWpClick();
      } else {
        w.form.BtnRutaClick();
      }
      QCOMPARE(w.form.EditFichero->text(), c.path);
      QCOMPARE(w.form.EditVersion->text(), QString());
      QCOMPARE(w.form.EditDatum->text(), QString());
      QCOMPARE(w.form.Sgr->model()->rowCount(), 1);
      QCOMPARE(w.form.Sgw->model()->rowCount(), 1);
      QCOMPARE(Cell(w.form.Sgw, 0, 3), QString());
      QVERIFY2(w.form.LblEstado->text().contains(QString::fromUtf8(c.why)),
               qPrintable(w.form.LblEstado->text()));
    }
  }

  // The track command: its points in the waypoint table under the tracks'
  // titles, the tracks in the route table; with the box ticked, every .plt
  // and .trk of the folder.
  void convertsTracksAndShowsTheirPoints() {
    QTemporaryDir dir;
    const QString plt = dir.filePath(QStringLiteral("Paseo.plt"));
    WriteFile(plt,
              "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
              "Reserved 3\r\n0,2,255,Pe\xF1"
              "alara,0,0,2,8421376\r\n3\r\n"
              "40.850556,-3.955556,1,7967.5,45078.2916667,,\r\n"
              "40.851,-3.956,0,7972.4,,,\r\n"
              "-33.86882,151.20929,1,-777,45078.3333333,,\r\n");
    WriteFile(dir.filePath(QStringLiteral("Otro.trk")),
              "G  WGS 84\r\nU  1\r\nT  A 1\xBAN 2\xBA"
              "E 27-MAR-62 00:00:00 N 0\r\n");
    Window w;
    w.form.CbTodos->setChecked(false);
    w.chosen = plt;
    QTest::mouseClick(w.form.BtnTrack, Qt::LeftButton);

    QCOMPARE(
        w.filters,
        QStringList{QStringLiteral(
            "Ficheros de Track (*.plt *.trk);;Ficheros GPX (*.gpx);;Ficheros KML (*.kml *.kmz)")});
    QCOMPARE(w.form.EditVersion->text(),
             QStringLiteral("OziExplorer Track Point File Version 2.1"));
    QCOMPARE(w.form.EditDatum->text(), QStringLiteral("WGS 84"));
    const auto line = [](QTableView* grid, int row) {
      QStringList cells;
      for (int col = 1; col < grid->model()->columnCount(); ++col) {
        cells << (row < 0 ? grid->model()->headerData(col, Qt::Horizontal) : Cell(grid, row, col))
                     .toString()
                     .trimmed();
      }
      return cells;
    };
    QCOMPARE(line(w.form.Sgr, -1), (QStringList{"Track", "Nombre", "Segmentos", "Puntos"}));
    QCOMPARE(w.form.Sgr->model()->rowCount(), 1);
    QCOMPARE(line(w.form.Sgr, 0), (QStringList{"1", QString::fromUtf8("Peñalara"), "2", "3"}));
    QCOMPARE(line(w.form.Sgw, -1),
             (QStringList{"Track", "Punto", "Latitud", "Longitud", "Fecha (UTC)", "Altitud"}));
    QCOMPARE(w.form.Sgw->model()->rowCount(), 3);
    QCOMPARE(line(w.form.Sgw, 0),
             (QStringList{"1", "1", "40.850556", "-3.955556", "2023-06-01 07:00:00", "7967.5 ft"}));
    QCOMPARE(Cell(w.form.Sgw, 2, 2), QStringLiteral("3"));
    QCOMPARE(Cell(w.form.Sgw, 1, 5), QString());
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))), QStringList{"Paseo.trk"});
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))), QStringList{"Paseo.plt"});
    QVERIFY(w.messages.empty());
    QCOMPARE(w.form.LblEstado->text(),
             QString::fromUtf8("Track de OziExplorer «Paseo.plt»: 1 track con 2 segmentos y 3 "
                               "puntos. 1 fichero escrito en Compe."));

    w.form.CbTodos->setChecked(true);
    QTest::mouseClick(w.form.BtnTrack, Qt::LeftButton);
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))), (QStringList{"Otro.plt", "Paseo.plt"}));
    QCOMPARE(w.form.EditFichero->text(), plt);  // byte order: Otro.trk, then Paseo.plt
    QVERIFY2(w.form.LblEstado->text().contains(
                 QStringLiteral(": 2 tracks con 3 segmentos y 4 puntos. 2 ficheros escritos")),
             qPrintable(w.form.LblEstado->text()));
    QCOMPARE(w.form.Sgw->model()->rowCount(), 3);

    // A waypoint file afterwards shows its own rows again.
    const QString points = dir.filePath(QStringLiteral("puntos.wpt"));
    WriteFile(points, kOziWaypoints);
    w.chosen = points;
    w.form.CbTodos->setChecked(false);
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);
    QCOMPARE(w.form.Sgw->model()->rowCount(), 1);
    QCOMPARE(Cell(w.form.Sgw, 0, 3), QStringLiteral("Cumbre"));
    QCOMPARE(w.form.Sgw->model()->headerData(5, Qt::Horizontal).toString(),
             QStringLiteral(" Longitud"));
    QCOMPARE(w.form.Sgr->model()->columnCount(), 4);
  }

  // Every command's dialog offers GPX files too, and a GPX file is read as
  // GPX whichever command chose it: its waypoints, routes and tracks give
  // the files of both programs. With the box ticked, the folder's GPX
  // files are the batch, and one refused is told in the summary box.
  void convertsGpxChosenThroughAnyCommand() {
    QTemporaryDir dir;
    const QString gpx = dir.filePath(QStringLiteral("Viaje.gpx"));
    WriteFile(gpx, kGpx);
    Window w;
    w.form.CbTodos->setChecked(false);
    w.chosen = gpx;
    const QString status = QString::fromUtf8(
        "GPX «Viaje.gpx»: 2 waypoints, 1 ruta con 2 puntos y 1 track con 2 segmentos y 3 puntos. 6 "
        "ficheros escritos en Ozi y Compe.");
    for (QPushButton* button : {w.form.BtnRuta, w.form.BtnFicWp, w.form.BtnTrack}) {
      QTest::mouseClick(button, Qt::LeftButton);
      QVERIFY2(w.filters.last().endsWith(
                   QStringLiteral(";;Ficheros GPX (*.gpx);;Ficheros KML (*.kml *.kmz)")),
               qPrintable(w.filters.last()));
      QCOMPARE(w.form.LblEstado->text(), status);
    }
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))),
             (QStringList{"Viaje.plt", "Viaje.wpt", "Viaje_R1.rte"}));
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))),
             (QStringList{"Viaje.trk", "Viaje.wpt", "Viaje_R1.rte"}));
    QCOMPARE(Bytes(dir.filePath(QStringLiteral("Gpx/Viaje.gpx"))), QByteArray::fromStdString(kGpx));
    // Worked out by hand: 1840.5 m are 6038.385827 ft, and 1 June 2023 at
    // 7:00 is day 45078 and 7/24 after 30 December 1899.
    QVERIFY(Bytes(dir.filePath(QStringLiteral("Ozi/Viaje.plt")))
                .contains(
                    "\r\n40.793811,-3.987611,1,6038.385827,45078.2916667,01-Jun-23,07:00:00\r\n"));
    QVERIFY(Bytes(dir.filePath(QStringLiteral("Compe/Viaje.wpt")))
                .contains("Pe\xF1"
                          "alara"));
    // The waypoints and the route's points in the point table; the route
    // and the track in the route table.
    QCOMPARE(Column(w.form.Sgw, 3).replaceInStrings(QStringLiteral(" "), QString()),
             (QStringList{QString::fromUtf8("Peñalara"), "Muelle", "Cotos", "LagunaGrande"}));
    QCOMPARE(Column(w.form.Sgr, 2),
             (QStringList{QStringLiteral("Subida"), QString::fromUtf8("Mañana")}));
    QCOMPARE(Column(w.form.Sgr, 1), (QStringList{"1", "T1"}));
    QCOMPARE(w.form.EditDatum->text(), QStringLiteral("WGS 84"));
    QVERIFY(w.messages.empty());

    WriteFile(dir.filePath(QStringLiteral("Roto.gpx")),
              "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY a \"aaaa\">]>\n"
              "<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\"><name>&a;</name></wpt></gpx>\n");
    WriteFile(dir.filePath(QStringLiteral("Roto.kml")),
              "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [<!ENTITY a \"aaaa\">]>\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>&a;</name>"
              "</Placemark></kml>\n");
    WriteFile(dir.filePath(QStringLiteral("ruta.rte")), kOziRoute);
    w.form.CbTodos->setChecked(true);
    QTest::mouseClick(w.form.BtnRuta, Qt::LeftButton);
    QCOMPARE(w.form.StatusLineText(),
             QString::fromUtf8("Convertidos 1 de 3 ficheros (1 GPX): 2 waypoints, 1 ruta con 2 "
                               "puntos y 1 "
                               "track con 2 segmentos y 3 puntos. 6 ficheros escritos en Ozi y "
                               "Compe. Sin convertir: 1 GPX rechazado y 1 KML rechazado."));
    QCOMPARE(Files(dir.filePath(QStringLiteral("Gpx"))), QStringList{"Viaje.gpx"});
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Ozi/ruta.rte"))));
    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(w.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(w.messages[0].text.startsWith(QString::fromUtf8("No se pudo convertir todo:")) &&
                 w.messages[0].text.contains(QStringLiteral("DOCTYPE")),
             qPrintable(w.messages[0].text));

    // A KML converted is counted as one, not as a GPX.
    WriteFile(dir.filePath(QStringLiteral("Cima.kml")),
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>Cima</name>"
              "<Point><coordinates>-3.9,40.8</coordinates></Point></Placemark></kml>\n");
    QTest::mouseClick(w.form.BtnRuta, Qt::LeftButton);
    QVERIFY2(w.form.StatusLineText().startsWith(
                 QString::fromUtf8("Convertidos 2 de 4 ficheros (1 GPX y 1 KML): ")),
             qPrintable(w.form.StatusLineText()));
  }

  // "También GPX" adds one GPX of each input beside its usual outputs and
  // changes none of them; a GPX input gets none, its copy being one.
  void alsoGpxAddsOneFileAndChangesNothingElse() {
    QTemporaryDir dir;
    const QString route = dir.filePath(QStringLiteral("Sierra.rte"));
    WriteFile(route, kOziRoute);
    Window w;
    w.form.CbTodos->setChecked(false);
    w.chosen = route;
    w.form.BtnRutaClick();
    const std::map<QString, QByteArray> without = Tree(dir.path());
    QVERIFY(QDir(dir.filePath(QStringLiteral("Ozi"))).removeRecursively());
    QVERIFY(QDir(dir.filePath(QStringLiteral("Compe"))).removeRecursively());

    QTest::mouseClick(w.form.CbGpx, Qt::LeftButton);
    QVERIFY(w.form.CbGpx->isChecked());
    w.form.BtnRutaClick();
    std::map<QString, QByteArray> with = Tree(dir.path());
    const QByteArray gpx = with[QStringLiteral("Gpx/Sierra.gpx")];
    with.erase(QStringLiteral("Gpx/Sierra.gpx"));
    QVERIFY(with == without);
    QVERIFY(gpx.startsWith("<?xml"));
    QVERIFY(
        gpx.contains("<name>Pe\xC3\xB1"
                     "alara</name>"));
    QCOMPARE(w.form.LblEstado->text(),
             QString::fromUtf8("Ruta de OziExplorer «Sierra.rte»: 2 rutas y 3 puntos. 5 ficheros "
                               "escritos en Ozi, Compe y Gpx, entre ellos el GPX «Sierra.gpx»."));

    const QString viaje = dir.filePath(QStringLiteral("Viaje.gpx"));
    WriteFile(viaje, kGpx);
    w.chosen = viaje;
    w.form.BtnFicWpClick();
    QCOMPARE(Files(dir.filePath(QStringLiteral("Gpx"))), (QStringList{"Sierra.gpx", "Viaje.gpx"}));
    QCOMPARE(Bytes(dir.filePath(QStringLiteral("Gpx/Viaje.gpx"))), QByteArray::fromStdString(kGpx));
    QVERIFY(w.messages.empty());
  }

  // "También KML" as "También GPX": one KML more of each input; a KML
  // chosen in any dialog is read as a GPX is, its copy put in Kml.
  void alsoKmlAddsOneFileAndKmlIsReadAsGpx() {
    QTemporaryDir dir;
    const QString route = dir.filePath(QStringLiteral("Sierra.rte"));
    WriteFile(route, kOziRoute);
    Window w;
    w.form.CbTodos->setChecked(false);
    w.chosen = route;
    w.form.BtnRutaClick();
    const std::map<QString, QByteArray> without = Tree(dir.path());
    QTest::mouseClick(w.form.CbKml, Qt::LeftButton);
    QVERIFY(w.form.CbKml->isChecked());
    w.form.BtnRutaClick();
    std::map<QString, QByteArray> with = Tree(dir.path());
    const QByteArray kml = with[QStringLiteral("Kml/Sierra.kml")];
    with.erase(QStringLiteral("Kml/Sierra.kml"));
    QVERIFY(with == without);
    QVERIFY(kml.contains("<LineString>"));

    QTest::mouseClick(w.form.CbKml, Qt::LeftButton);
    const QString viaje = dir.filePath(QStringLiteral("Viaje.kml"));
    const QByteArray document =
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><name>Cima</name><Point>"
        "<coordinates>-3.5,40.5,2000</coordinates></Point></Placemark></kml>";
    QFile file(viaje);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();
    w.chosen = viaje;
    w.form.BtnTrackClick();
    QCOMPARE(Bytes(dir.filePath(QStringLiteral("Kml/Viaje.kml"))), document);
    QVERIFY(Bytes(dir.filePath(QStringLiteral("Ozi/Viaje.wpt"))).contains(",Cima,"));
    QVERIFY(w.messages.empty());
  }

  void batchConvertsAtMost500OrdinaryFilesOfTheFolder() {
    QTemporaryDir dir;
    for (int i = 0; i <= 500; ++i) {
      WriteFile(dir.filePath(QStringLiteral("w%1.wpt").arg(i, 3, 10, QLatin1Char('0'))),
                kOziWaypoints);
    }
    WriteFile(dir.filePath(QStringLiteral(".oculto.wpt")), kOziWaypoints);
    QDir(dir.path()).mkdir(QStringLiteral("carpeta.wpt"));
    WriteFile(dir.filePath(QStringLiteral("ruta.rte")), kOziRoute);

    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.form.BtnFicWp->setFocus();
    w.chosen = dir.filePath(QStringLiteral("no-existe.wpt"));  // a typed name
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);

    const QStringList converted = Files(dir.filePath(QStringLiteral("Compe")));
    QCOMPARE(converted.size(), 500);
    QCOMPARE(converted.first(), QStringLiteral("w000.wpt"));
    QCOMPARE(converted.last(), QStringLiteral("w499.wpt"));
    QCOMPARE(w.form.EditFichero->text(), dir.filePath(QStringLiteral("w499.wpt")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Ozi/ruta.rte"))));
    QVERIFY(w.form.BtnRuta->isEnabled() && w.form.BtnFicWp->isEnabled());
    QCOMPARE(w.form.focusWidget(), w.form.BtnFicWp);
    QVERIFY(!w.form.Busy());
    QVERIFY(w.messages.empty());
    QVERIFY2(w.form.LblEstado->toolTip().startsWith(QString::fromUtf8(
                 "Convertidos 500 de 500 ficheros (500 de OziExplorer): 500 puntos. 500 ficheros "
                 "escritos en Compe. 1 fichero sin convertir por encima del límite de 500 por "
                 "carpeta: «w500.wpt».")),
             qPrintable(w.form.LblEstado->toolTip()));

    // The chosen file past the 500 is converted all the same, and is the
    // one the boxes show.
    QDir(dir.filePath(QStringLiteral("Compe"))).removeRecursively();
    w.chosen = dir.filePath(QStringLiteral("w500.wpt"));
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))).size(), 501);
    QCOMPARE(w.form.EditFichero->text(), w.chosen);
    QVERIFY2(w.form.LblEstado->toolTip().startsWith(
                 QStringLiteral("Convertidos 501 de 501 ficheros (501 de OziExplorer)")),
             qPrintable(w.form.LblEstado->toolTip()));
  }

  void aRunningBatchLocksTheCommandsAndStopsOnCancel() {
    QTemporaryDir dir;
    for (const char* name : {"a.wpt", "b.wpt", "c.wpt"}) {
      WriteFile(dir.filePath(QString::fromLatin1(name)), kOziWaypoints);
    }
    Window w;
    w.form.show();
    w.form.ProgressDelayMs = 0;
    w.chosen = dir.filePath(QStringLiteral("a.wpt"));
    bool lockedWhileRunning = false;
    bool stillOpenWhileRunning = false;
    // Runs inside the batch, while it handles events after its first file
    // has been announced.
    QTimer::singleShot(0, &w.form, [&] {
      auto* progress = w.form.findChild<QProgressDialog*>();
      QVERIFY(progress != nullptr);
      lockedWhileRunning = w.form.Busy() && !w.form.BtnRuta->isEnabled() &&
                           !w.form.BtnFicWp->isEnabled() && w.form.BtnAyuda->isEnabled();
      w.form.close();  // deferred until the batch ends
      stillOpenWhileRunning = w.form.isVisible();
      QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    w.form.BtnFicWpClick();

    QVERIFY(lockedWhileRunning);
    QVERIFY(stillOpenWhileRunning);
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))), QStringList{QStringLiteral("a.wpt")});
    QCOMPARE(w.form.LblEstado->toolTip(),
             QString::fromUtf8("Cancelado: convertidos 1 de 3; quedan 2 sin convertir (1 de "
                               "OziExplorer): 1 punto. 1 fichero escrito en Compe.\n\nEscritos "
                               "en:\n  ") +
                 dir.filePath(QStringLiteral("Compe")));
    QVERIFY(w.form.findChild<QProgressDialog*>() == nullptr);
    QTRY_VERIFY(!w.form.isVisible());
  }

  void tellsTheUserWhatWentWrong() {
    QTemporaryDir dir;
    const QString shortFile = dir.filePath(QStringLiteral("corto.rte"));
    WriteFile(shortFile, "OziExplorer Route File Version 1.0\r\n");
    Window w;
    w.form.CbTodos->setChecked(false);
    w.chosen = shortFile;
    QTest::mouseClick(w.form.BtnRuta, Qt::LeftButton);
    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(w.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(w.messages[0].text, QString::fromUtf8(vialtrex::kNotOziNorCompe));

    // A file named Compe where the output folder should go: one warning
    // box after the command, naming the folder.
    w.messages.clear();
    WriteFile(dir.filePath(QStringLiteral("Compe")), "not a folder");
    const QString points = dir.filePath(QStringLiteral("p.wpt"));
    WriteFile(points, kOziWaypoints);
    w.chosen = points;
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);
    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(w.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(w.messages[0].text.contains(dir.filePath(QStringLiteral("Compe"))),
             qPrintable(w.messages[0].text));
    QCOMPARE(Cell(w.form.Sgw, 0, 3), QStringLiteral("Cumbre"));  // the conversion went on
  }

  void anUnreadableFileEndsTheBatchWithAnErrorBox() {
    QTemporaryDir dir;
    for (const char* name : {"a.wpt", "b.wpt", "c.wpt"}) {
      WriteFile(dir.filePath(QString::fromLatin1(name)), kOziWaypoints);
    }
    const std::string unreadable = Utf8Path(dir.filePath(QStringLiteral("b.wpt")));
    vialtrex::testing::FailingFileSystem fs(
        [&](vialtrex::testing::Call call, const std::string& path) {
          return call == vialtrex::testing::Call::ReadFile && path == unreadable;
        },
        "permiso denegado");
    Window w(fs);
    w.chosen = dir.filePath(QStringLiteral("a.wpt"));
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);

    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(w.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(w.messages[0].text,
             QString::fromStdString(vialtrex::DescribeUnreadable(unreadable, "permiso denegado")));
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))), QStringList{QStringLiteral("a.wpt")});
    QVERIFY(w.form.BtnRuta->isEnabled());
  }

  // A refused file and a doubtful one: both are told in the one box
  // after the command, as failures are.
  void warningsJoinTheSummaryBox() {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("Lisboa.wpt")),
              "G  Datum Lisboa\r\nU  0\r\nW  Castelo 29S 488000 4284000\r\n");
    WriteFile(dir.filePath(QStringLiteral("Raro.wpt")), kOziWaypoints + "2,Sin coma\r\n");
    Window w;
    w.form.CbTodos->setChecked(true);
    w.chosen = dir.filePath(QStringLiteral("Lisboa.wpt"));
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);
    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(w.messages[0].icon, QMessageBox::Warning);
    QVERIFY2(w.messages[0].text.contains(QStringLiteral("«Datum Lisboa»")),
             qPrintable(w.messages[0].text));
    QVERIFY2(w.messages[0].text.contains(QStringLiteral("1 punto sin coordenadas legibles")),
             qPrintable(w.messages[0].text));
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))), QStringList{QStringLiteral("Raro.wpt")});
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))), QStringList{QStringLiteral("Raro.wpt")});
  }

  // Shown like any file that cannot be read: the box names it and its size.
  void aFileTooLargeForMemoryEndsTheCommandWithAnErrorBox() {
    QTemporaryDir dir;
    const QString points = dir.filePath(QStringLiteral("p.wpt"));
    WriteFile(points, kOziWaypoints);
    vialtrex::testing::FailingFileSystem fs(
        [](vialtrex::testing::Call, const std::string&) { return false; });
    fs.SetUsableMemory(30u << 20);  // room for the converter, none for a file
    Window w(fs);
    w.form.CbTodos->setChecked(false);
    w.chosen = points;
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);

    QCOMPARE(w.messages.size(), std::size_t(1));
    QCOMPARE(w.messages[0].icon, QMessageBox::Critical);
    const QString expected = QStringLiteral("No se pudo leer el fichero «%1»: ocupa %2 bytes")
                                 .arg(points)
                                 .arg(kOziWaypoints.size());
    QVERIFY2(w.messages[0].text.startsWith(expected), qPrintable(w.messages[0].text));
    QVERIFY(!QDir(dir.filePath(QStringLiteral("Ozi"))).exists());
  }

  void droppedFilesAndFoldersAreConverted() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("todo"));
    WriteFile(dir.filePath(QStringLiteral("todo/r.rte")), kOziRoute);
    WriteFile(dir.filePath(QStringLiteral("todo/w.wpt")), kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("todo/t.trk")),
              "G  WGS 84\nU  1\nT  A 1\xBAN 2\xBA"
              "E 27-MAR-62 00:00:00 N 0\n");
    WriteFile(dir.filePath(QStringLiteral("todo/g.gpx")), kGpx);
    WriteFile(dir.filePath(QStringLiteral("suelto.gpx")), kGpx);
    WriteFile(dir.filePath(QStringLiteral("uno.WPT")), kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("otro.wpt")), kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("nota.txt")), kOziWaypoints);
    Window w;  // the box is ticked, yet a dropped file goes alone
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("todo"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("suelto.gpx"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("uno.WPT"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("nota.txt")))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &drop);
    QVERIFY(drop.isAccepted());

    QTRY_COMPARE(Files(dir.filePath(QStringLiteral("Compe"))),
                 (QStringList{"suelto.trk", "suelto.wpt", "suelto_R1.rte", "uno.wpt"}));
    QCOMPARE(Files(dir.filePath(QStringLiteral("todo/Compe"))),
             (QStringList{"g.trk", "g.wpt", "g_R1.rte", "r.wpt", "r_R1.rte", "r_R2.rte", "t.trk",
                          "w.wpt"}));
    QCOMPARE(Files(dir.filePath(QStringLiteral("todo/Ozi"))),
             (QStringList{"g.plt", "g.wpt", "g_R1.rte", "r.rte", "r.wpt", "t.plt", "w.wpt"}));
    QCOMPARE(Files(dir.filePath(QStringLiteral("todo/Gpx"))), QStringList{"g.gpx"});
    QCOMPARE(Files(dir.filePath(QStringLiteral("Gpx"))), QStringList{"suelto.gpx"});
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))),
             (QStringList{"suelto.plt", "suelto.wpt", "suelto_R1.rte", "uno.WPT"}));
    QCOMPARE(w.form.EditFichero->text(), dir.filePath(QStringLiteral("uno.WPT")));
    QVERIFY(w.messages.empty());
  }

  void growsWithTheWindowAndKeepsEveryControlInSight() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry().size(), QSize(640, 480));
    const QSize design = form.size();  // the inside, less whatever frame there is
    const QRect fixed[] = {form.BtnRuta->geometry(), form.BtnFicWp->geometry(),
                           form.CbTodos->geometry(), form.BtnAyuda->geometry(),
                           form.Label1->geometry(),  form.EditVersion->geometry(),
                           form.Label3->geometry(),  form.Label4->geometry()};

    // 260 wider and 220 taller: the tables, the file box and the datum box
    // take it all, the route table a third of the height.
    form.resize(design + QSize(260, 220));
    const QRect after[] = {form.BtnRuta->geometry(), form.BtnFicWp->geometry(),
                           form.CbTodos->geometry(), form.BtnAyuda->geometry(),
                           form.Label1->geometry(),  form.EditVersion->geometry(),
                           form.Label3->geometry(),  form.Label4->geometry()};
    QVERIFY(std::equal(std::begin(fixed), std::end(fixed), std::begin(after)));
    QCOMPARE(form.EditFichero->geometry(), QRect(56, 34, 829, 21));
    QCOMPARE(form.EditDatum->geometry(), QRect(300, 56, 585, 21));
    QCOMPARE(form.Sgr->geometry(), QRect(4, 94, 881, 189));
    QCOMPARE(form.Label5->pos(), QPoint(4, 286));
    QCOMPARE(form.Sgw->geometry(), QRect(4, 302, 881, 358));
    QCOMPARE(form.BtnCarpeta->geometry().right(), form.Sgw->geometry().right());
    QVERIFY(form.LblEstado->y() > form.Sgw->geometry().bottom());
    QVERIFY(form.LblEstado->geometry().bottom() < form.height());

    // Back to the design's size, back to the design's places.
    form.resize(design);
    QCOMPARE(form.Sgr->geometry(), QRect(4, 94, 621, 116));
    QCOMPARE(form.Sgw->geometry(), QRect(4, 229, 621, 211));

    // As small as the window goes, every control stays whole in sight.
    form.resize(100, 100);
    QVERIFY(form.width() >= 629 && form.height() > 440);
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isWindow() || !child->isVisible()) continue;
      QVERIFY2(form.rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    QVERIFY(form.LblEstado->y() > form.Sgw->geometry().bottom());
  }

  // Tab walks the window as it is read, row by row and left to right, and
  // Shift+Tab walks back; the arrow keys still move within a table.
  void tabVisitsEveryControlInOrderAndBack() {
    QTemporaryDir dir;
    const QString route = dir.filePath(QStringLiteral("Sierra.rte"));
    WriteFile(route, kOziRoute);
    Window w;
    w.form.CbTodos->setChecked(false);
    w.chosen = route;
    w.form.BtnRutaClick();  // tables with rows, "Abrir carpeta" in use
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));

    TForm1& f = w.form;
    const QList<QWidget*> order = {
        f.BtnRuta,     f.BtnFicWp,    f.CbTodos,     f.BtnAyuda,   f.BtnTrack, f.BtnMapa,
        f.EditFichero, f.EditVersion, f.EditDatum,   f.CbKml,      f.CbGpx,    f.Sgr,
        f.Sgw,         f.LblEstado,   f.BtnDetalles, f.BtnCarpeta, f.CbMapa,   f.BtnRuta};
    f.BtnRuta->setFocus();
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (int i = order.size() - 2; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }

    // The check box has its accelerator; the status line's words can be
    // selected from the keyboard once Tab has reached it.
    QCOMPARE(QKeySequence::mnemonic(f.CbTodos->text()), QKeySequence(Qt::ALT | Qt::Key_D));
    QCOMPARE(QKeySequence::mnemonic(f.BtnDetalles->text()), QKeySequence(Qt::ALT | Qt::Key_E));
    QVERIFY(f.LblEstado->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));

    f.Sgw->setFocus();
    f.Sgw->setCurrentIndex(f.Sgw->model()->index(0, 1));
    QTest::keyClick(f.Sgw, Qt::Key_Down);
    QTest::keyClick(f.Sgw, Qt::Key_Right);
    QCOMPARE(f.Sgw->currentIndex(), f.Sgw->model()->index(1, 2));
    QCOMPARE(QApplication::focusWidget(), f.Sgw);
  }

  void aDropIsTakenAsACopyOnly() {
    QTemporaryDir dir;
    const QString points = dir.filePath(QStringLiteral("uno.wpt"));
    WriteFile(points, kOziWaypoints);
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(points)});
    const QPoint at(300, 300);

    // Offered as copy, move and link, with move proposed (Shift held).
    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, all, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(enter.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(&w.form, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at, all, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&w.form, &move);
    QVERIFY(move.isAccepted());
    QCOMPARE(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, all, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&w.form, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QTRY_COMPARE(Files(dir.filePath(QStringLiteral("Compe"))), QStringList{"uno.wpt"});
    QVERIFY(QFile::exists(points));

    // Offered only as a move: refused, nothing converted.
    const QString other = dir.filePath(QStringLiteral("otro.wpt"));
    WriteFile(other, kOziWaypoints);
    mime.setUrls({QUrl::fromLocalFile(other)});
    QDragEnterEvent enterMove(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &enterMove);
    QVERIFY(!enterMove.isAccepted());
    QDropEvent dropMove(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &dropMove);
    QVERIFY(!dropMove.isAccepted());
    QTest::qWait(50);
    QCOMPARE(Files(dir.filePath(QStringLiteral("Compe"))), QStringList{"uno.wpt"});
  }

  // Each command has a dialog of its own, gone when the command is done,
  // and with it the list of its name completer. (The list itself, shown
  // while a path is typed and taken with Enter, is checked in an X server
  // by window_x11_check: offscreen, the list's coming and going moves the
  // focus out of the dialog.) The next dialog offers the same folder and
  // name again.
  void eachCommandHasADialogOfItsOwn() {
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("a.rte"));
    WriteFile(chosen, kOziRoute);
    TForm1 form;
    form.ShowMessage = [](QMessageBox::Icon, const QString&, const QString&) {};
    form.CbTodos->setChecked(false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QList<QPointer<QFileDialog>> dialogs;
    QStringList offered;
    for (int round = 0; round < 2; ++round) {
      QTimer::singleShot(0, &form, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        const auto closeAnyway = qScopeGuard([dialog] {
          if (dialog->isVisible()) dialog->reject();
        });
        dialogs.append(dialog);
        offered.append(dialog->directory().absolutePath());
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit != nullptr);
        offered.append(edit->text());
        edit->setText(chosen);
        QMetaObject::invokeMethod(dialog, &QDialog::accept);
      });
      form.BtnRutaClick();
      QCOMPARE(form.EditFichero->text(), chosen);
      QVERIFY(dialogs.last().isNull());
    }
    QCOMPARE(offered.mid(2), (QStringList{dir.path(), QStringLiteral("a.rte")}));
  }

  void theStatusLineSaysWhatEachCommandDid() {
    QTemporaryDir dir;
    struct Case {
      const char* name;
      std::string bytes;
      vialtrex::Family family;
      const char* status;
      const char* folder;  // what "Abrir carpeta" opens, or none
    };
    using vialtrex::Family;
    const Case cases[] = {
        {"Sierra.rte", kOziRoute, Family::Route,
         "Ruta de OziExplorer «Sierra.rte»: 2 rutas y 3 puntos. 4 ficheros escritos en Ozi y "
         "Compe.",
         "Compe"},
        {"p.wpt", kOziWaypoints, Family::Waypoint,
         "Waypoints de OziExplorer «p.wpt»: 1 punto. 1 fichero escrito en Compe.", "Compe"},
        {"c.wpt", kCompeWaypoints, Family::Waypoint,
         "Waypoints de CompeGPS «c.wpt»: 2 puntos. 1 fichero escrito en Ozi.", "Ozi"},
        {"Paseo.plt", kOziTrack, Family::Track,
         "Track de OziExplorer «Paseo.plt»: 1 track con 2 segmentos y 3 puntos. 1 fichero escrito "
         "en Compe.",
         "Compe"},
        {"Viaje.gpx", kGpx, Family::Waypoint,
         "GPX «Viaje.gpx»: 2 waypoints, 1 ruta con 2 puntos y 1 track con 2 segmentos y 3 puntos. "
         "6 ficheros escritos en Ozi y Compe.",
         "Ozi"},
        {"Puntos.gpx",
         "<gpx version=\"1.0\"><wpt lat=\"1\" lon=\"2\"/><wpt lat=\"3\" lon=\"4\"/></gpx>",
         Family::Route,
         "GPX «Puntos.gpx»: 2 waypoints, 0 rutas y 0 tracks. 2 ficheros escritos en Ozi y Compe.",
         "Ozi"},
        {"vacio.gpx", "<gpx version=\"1.1\"><trk><trkseg/></trk></gpx>", Family::Track,
         "«vacio.gpx» es un GPX que no se puede convertir: no se ha convertido nada (véase el "
         "aviso).",
         nullptr},
        {"nota.gpx", "una\r\ndos\r\n", Family::Route,
         "«nota.gpx» no es un GPX: no se ha convertido nada.", nullptr},
        {"nada.rte", "una\r\ndos\r\ntres\r\n", Family::Route,
         "«nada.rte» no es de OziExplorer ni de CompeGPS: no se ha convertido nada.", nullptr},
        {"corto.rte", "OziExplorer Route File Version 1.0\r\n", Family::Route,
         "«corto.rte» tiene menos de dos líneas: no es de OziExplorer ni de CompeGPS; no se ha "
         "convertido nada.",
         nullptr},
        {"otro.wpt", kOziWaypoints, Family::Track,
         "«otro.wpt» es un fichero de waypoints, no de tracks: no se ha convertido nada.", nullptr},
        {"foto.rte", std::string("\0\x01\x02PNG\r\n\x1a\n", 10) + std::string(5000, '\x7f'),
         Family::Route, "«foto.rte» no es un fichero de texto: no se ha convertido nada.", nullptr},
        {"", "", Family::Route, "No se ha elegido ningún fichero.", nullptr},
    };
    Window w;
    w.form.CbTodos->setChecked(false);
    QList<QUrl> opened;
    w.form.OpenFolder = [&](const QUrl& folder) {
      opened.append(folder);
      return true;
    };
    for (const Case& c : cases) {
      w.chosen.clear();
      if (*c.name != '\0') {
        w.chosen = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(w.chosen, c.bytes);
      }
      w.messages.clear();
      opened.clear();
      if (c.family == Family::Route) {
        w.form.BtnRutaClick();
      } else if (c.family == Family::Waypoint) {
        w.form.BtnFicWpClick();
      } else {
        w.form.BtnTrackClick();
      }
      QCOMPARE(w.form.LblEstado->text(), QString::fromUtf8(c.status));
      QCOMPARE(w.form.BtnCarpeta->isEnabled(), c.folder != nullptr);
      QTest::mouseClick(w.form.BtnCarpeta, Qt::LeftButton);
      if (c.folder != nullptr) {
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QLatin1String(c.folder)))});
      } else {
        QVERIFY(opened.isEmpty());
      }
      // A single short file still gets the design's warning, once; a
      // refused GPX, the box that says why.
      const bool box = QByteArray(c.name) == "corto.rte" || QByteArray(c.name) == "vacio.gpx" ||
                       QByteArray(c.name) == "foto.rte";
      QCOMPARE(w.messages.size(), std::size_t(box ? 1 : 0));
    }
  }

  // A status line too long for its two lines loses words from its middle:
  // the counts it opens with and the words it ends with stay in sight, at
  // every width down to little more than those counts.
  void aLongStatusLineLosesItsMiddle() {
    TForm1 form;
    const QFontMetrics metrics = form.LblEstado->fontMetrics();
    const QString text = QString::fromUtf8(
        "Convertidos 498 de 500 ficheros (498 de OziExplorer): 996 rutas y 3000 puntos. 1992 "
        "ficheros escritos en Ozi y Compe. Sin convertir: 2 no reconocidos.");
    const int counts = metrics.horizontalAdvance(QStringLiteral("Convertidos 498 de 500 ficheros"));
    const int height = 2 * metrics.lineSpacing() + 2;
    const auto fits = [&](const QString& shown, int width) {
      return metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, shown).height() <=
             height;
    };
    for (const double times : {1.2, 1.6, 2.0}) {
      const int width = int(counts * times);
      QVERIFY(!fits(text, width));
      const QString shown = vialtrex::ui::ElideInMiddle(text, metrics, {width, height});
      QVERIFY2(shown.startsWith(QStringLiteral("Convertidos 498 de 500 ficheros")),
               qPrintable(shown));
      QVERIFY2(shown.contains(QString::fromUtf8(" … ")), qPrintable(shown));
      QVERIFY2(shown.endsWith(QStringLiteral("2 no reconocidos.")), qPrintable(shown));
      QVERIFY(fits(shown, width));
    }
    QCOMPARE(vialtrex::ui::ElideInMiddle(text, metrics, {100000, height}), text);

    // In the window at its narrowest, with a name too long for the line.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("rutas"));
    WriteFile(dir.filePath(QStringLiteral("rutas/Sierra.rte")), kOziRoute);
    WriteFile(dir.filePath(QStringLiteral("rutas/nada.rte")), "una\r\ndos\r\n");
    const QString notes =
        dir.filePath(QStringLiteral("notas de la salida por la sierra con el club de montaña.txt"));
    WriteFile(notes, "notas");
    Window w;
    w.form.resize(100, 100);
    w.form.OpenPaths({dir.filePath(QStringLiteral("rutas")), notes});
    const QString shown = w.form.LblEstado->text();
    QVERIFY2(shown != w.form.StatusLineText(), qPrintable(shown));
    QVERIFY2(shown.startsWith(QStringLiteral("Convertidos 1 de 2 ficheros")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QString::fromUtf8("club de montaña.txt».")), qPrintable(shown));
    QVERIFY(w.form.LblEstado->toolTip().startsWith(w.form.StatusLineText()));
  }

  // "Detalles" opens the whole account of the last command in a dialog of
  // its own, every file with its result, reason, warnings and outputs;
  // "Copiar" puts it on the clipboard, "Guardar…" writes it as UTF-8 text
  // where the save dialog says.
  void detailsShowCopyAndSaveTheWholeAccount() {
    QTemporaryDir dir;
    const QString points = dir.filePath(QStringLiteral("Puntos.wpt"));
    WriteFile(points, kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("Lisboa.wpt")),
              vialtrex::testing::ReadBytes(VIALTREX_TEST_DATA
                                           "/compe_utm_unknown_datum/input/Lisboa.wpt"));
    WriteFile(dir.filePath(QString::fromUtf8("Ñandú.wpt")), "una\r\ndos\r\ntres\r\n");
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QVERIFY(!w.form.BtnDetalles->isEnabled());
    w.chosen = points;
    w.form.BtnFicWpClick();
    QVERIFY(w.form.BtnDetalles->isEnabled());

    vialtrex::ui::ReportDialog* details = w.form.Detalles1;
    QVERIFY(!details->isVisible());
    QTest::mouseClick(w.form.BtnDetalles, Qt::LeftButton);
    QTRY_VERIFY(details->isVisible());
    const QString text = details->Texto->toPlainText();
    QCOMPARE(text, details->Text());
    QVERIFY2(text.startsWith(QString::fromUtf8(
                 "Convertidos 1 de 3 ficheros.\nRechazados: 1\nNo reconocidos: 1\n")),
             qPrintable(text));
    const QString blocks[] = {
        dir.filePath(QStringLiteral("Lisboa.wpt")) +
            QString::fromUtf8("\n  Rechazado: sus coordenadas son UTM sobre el datum"),
        points +
            QString::fromUtf8("\n  Convertido: waypoints de OziExplorer (1 punto).\n"
                              "  Escrito: ") +
            dir.filePath(QStringLiteral("Compe/Puntos.wpt")) + QLatin1Char('\n'),
        dir.filePath(QString::fromUtf8("Ñandú.wpt")) +
            QString::fromUtf8("\n  No reconocido: no es de OziExplorer ni de CompeGPS.\n"),
    };
    for (const QString& block : blocks) QVERIFY2(text.contains(block), qPrintable(block));

    QApplication::clipboard()->clear();
    QTest::mouseClick(details->BtnCopiar, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), text);

    // The save dialog offers the folder of the command's files; the name
    // typed gets ".txt".
    QString offered;
    QTimer::singleShot(0, details, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      const auto closeAnyway = qScopeGuard([dialog] {
        if (dialog->isVisible()) dialog->reject();
      });
      offered = dialog->directory().absolutePath();
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(edit != nullptr);
      edit->setText(dir.filePath(QStringLiteral("informe")));
      QMetaObject::invokeMethod(dialog, &QDialog::accept);
    });
    QTest::mouseClick(details->BtnGuardar, Qt::LeftButton);
    QCOMPARE(offered, dir.path());
    QCOMPARE(Bytes(dir.filePath(QStringLiteral("informe.txt"))), text.toUtf8());
    QVERIFY(details->LblGuardado->text().contains(dir.filePath(QStringLiteral("informe.txt"))));

    // A log that cannot be written is told, and nothing is left behind.
    QStringList errors;
    details->ShowError = [&](const QString& error) { errors.append(error); };
    details->ChooseLogFile = [&](const QString&) {
      return dir.filePath(QStringLiteral("no/hay/tal/informe.txt"));
    };
    QTest::mouseClick(details->BtnGuardar, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(QString::fromUtf8("No se pudo guardar el informe en «")),
             qPrintable(errors[0]));
    QVERIFY(!QDir(dir.filePath(QStringLiteral("no"))).exists());

    // The next command's account takes the place of this one.
    w.form.CbTodos->setChecked(false);
    w.form.BtnFicWpClick();
    QVERIFY2(details->Texto->toPlainText().startsWith(
                 QString::fromUtf8("Convertidos 1 de 1 fichero.\nFicheros escritos: 1\n\n") +
                 points + QLatin1Char('\n')),
             qPrintable(details->Texto->toPlainText()));
    QVERIFY(details->LblGuardado->text().isEmpty());
  }

  // In a batch, files too short to be read are counted in the status line:
  // no box for each of them, so a batch of hundreds runs without a click.
  void aBatchOfShortFilesAsksForNoClick() {
    QTemporaryDir dir;
    for (int i = 0; i < 300; ++i) {
      WriteFile(dir.filePath(QStringLiteral("s%1.wpt").arg(i, 3, 10, QLatin1Char('0'))),
                "OziExplorer Waypoint File Version 1.1\r\n");
    }
    WriteFile(dir.filePath(QStringLiteral("bueno.wpt")), kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("raro.wpt")), "una\r\ndos\r\n");
    Window w;
    w.form.ProgressDelayMs = 0;
    w.form.show();
    w.chosen = dir.filePath(QStringLiteral("bueno.wpt"));
    bool modalSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != nullptr) modalSeen = true;
    });
    watch.start(1);
    w.form.BtnFicWpClick();

    QVERIFY(w.messages.empty());
    QVERIFY(!modalSeen);
    QCOMPARE(w.form.LblEstado->text(),
             QString::fromUtf8("Convertidos 1 de 302 ficheros (1 de OziExplorer): 1 punto. 1 "
                               "fichero escrito en Compe. Sin convertir: 1 no reconocido y 300 "
                               "demasiado cortos."));
    QVERIFY(w.form.LblEstado->toolTip().contains(QStringLiteral("raro.wpt: no reconocido")));
    QVERIFY(w.form.LblEstado->toolTip().contains(QString::fromUtf8("… y 281 más")));
  }

  // The dialog names the file whose conversion is under way, as the file
  // box does, before that file is read.
  void theProgressNamesTheFileBeingConverted() {
    QTemporaryDir dir;
    for (const char* name : {"a.wpt", "b.wpt", "c.wpt"}) {
      WriteFile(dir.filePath(QString::fromLatin1(name)), kOziWaypoints);
    }
    TForm1* form = nullptr;
    QStringList seen;
    vialtrex::testing::FailingFileSystem fs([&](vialtrex::testing::Call call,
                                                const std::string& path) {
      if (call == vialtrex::testing::Call::ReadFile && form != nullptr) {
        auto* progress = form->findChild<QProgressDialog*>();
        const QString name = QFile::decodeName(QByteArray::fromStdString(path)).section('/', -1);
        seen.append(QStringLiteral("%1|%2|%3")
                        .arg(name, progress ? progress->labelText() : QString(),
                             form->EditFichero->text().section('/', -1)));
      }
      return false;
    });
    Window w(fs);
    form = &w.form;
    w.form.ProgressDelayMs = 0;
    w.form.show();
    w.chosen = dir.filePath(QStringLiteral("a.wpt"));
    w.form.BtnFicWpClick();
    QCOMPARE(seen, (QStringList{"a.wpt|Convirtiendo a.wpt (1 de 3)|a.wpt",
                                "b.wpt|Convirtiendo b.wpt (2 de 3)|b.wpt",
                                "c.wpt|Convirtiendo c.wpt (3 de 3)|c.wpt"}));
  }

  // CompeGPS coordinates are longer than the design's columns; the
  // columns widen for them, and after each file both tables show their
  // first columns again.
  void columnsFitTheirTextsAndTablesStartAtTheLeft() {
    QTemporaryDir dir;
    const QString compe = dir.filePath(QStringLiteral("c.wpt"));
    const QString ozi = dir.filePath(QStringLiteral("o.wpt"));
    WriteFile(compe, kCompeWaypoints);
    WriteFile(ozi, kOziWaypoints);
    Window w;
    w.form.CbTodos->setChecked(false);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.chosen = compe;
    w.form.BtnFicWpClick();
    QHeaderView* titles = w.form.Sgw->horizontalHeader();
    const QFontMetrics metrics(w.form.Sgw->font());
    for (int col : {4, 5}) {
      const QString longest = Cell(w.form.Sgw, 0, col);
      QVERIFY2(longest.size() >= 12, qPrintable(longest));
      QVERIFY(titles->sectionSize(col) > metrics.horizontalAdvance(longest));
    }

    QScrollBar* across = w.form.Sgw->horizontalScrollBar();
    across->setValue(across->maximum());
    QVERIFY(across->value() > 0);
    w.chosen = ozi;
    w.form.BtnFicWpClick();
    QCOMPARE(across->value(), 0);
    QCOMPARE(titles->sectionSize(4), 85);  // the design's width holds these
  }

  // The map lies right of the design's controls, which keep their places
  // and sizes; the window is wider by it, and hiding it is remembered.
  void theMapSitsRightOfTheDesignAndIsRemembered() {
    RememberMap(true);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.MapPane1->isVisible());
    QVERIFY(form.CbMapa->isChecked());
    const int handle = form.Split->handleWidth();
    QCOMPARE(form.frameGeometry().size(), QSize(640 + 440 + handle, 480));
    QCOMPARE(form.Sgr->geometry(), QRect(4, 94, 621, 116));
    QCOMPARE(form.Sgw->geometry(), QRect(4, 229, 621, 211));
    QCOMPARE(form.EditFichero->geometry(), QRect(56, 34, 569, 21));
    QVERIFY(form.MapPane1->geometry().left() >= form.Sgw->geometry().right() + kMarginRight);
    QVERIFY(!form.CbMapa->geometry().intersects(form.Sgw->geometry()));
    QVERIFY(!form.CbMapa->geometry().intersects(form.Label5->geometry()));

    // A wider window widens the map, not the tables.
    form.resize(form.size() + QSize(200, 0));
    QCOMPARE(form.Sgw->geometry(), QRect(4, 229, 621, 211));
    QCOMPARE(form.MapPane1->width(), 440 + 200);

    form.CbMapa->click();
    QVERIFY(form.MapPane1->isHidden());
    QCOMPARE(form.frameGeometry().width(), 640);
    QCOMPARE(form.Sgw->geometry(), QRect(4, 229, 621, 211));
    TForm1 next;
    QVERIFY(next.MapPane1->isHidden());
    QVERIFY(!next.CbMapa->isChecked());
    form.CbMapa->click();
    QVERIFY(form.MapPane1->isVisible());
    QCOMPARE(form.frameGeometry().width(), 640 + 640 + handle);  // the map as wide as it was
  }

  // A point row marks and centres its point; a click on the map chooses
  // its row; a route row shows only its points, in the file's order, until
  // Esc; a point of another route, clicked, shows every point again.
  void mapAndTablesChooseTogether() {
    RememberMap(true);
    QTemporaryDir dir;
    const QString route = dir.filePath(QStringLiteral("dos.rte"));
    WriteFile(route, kOziRoute);
    Window w;
    TForm1& f = w.form;
    f.CbTodos->setChecked(false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.chosen = route;
    f.BtnRutaClick();
    vialtrex::ui::MapView* map = f.MapPane1->Map();
    QTRY_COMPARE(int(map->Lines().size()), 2);

    f.Sgw->setCurrentIndex(f.Sgw->model()->index(1, 3));
    QCOMPARE(map->SelectedRow(), 1);
    const QPointF centre(map->width() / 2.0, map->height() / 2.0);
    QVERIFY((map->ToScreen(40.85, -3.956) - centre).manhattanLength() < 1);

    const QPointF cotos = map->ToScreen(40.8226, -3.9637);
    QTest::mouseClick(map, Qt::LeftButton, {}, cotos.toPoint());
    QCOMPARE(f.Sgw->currentIndex().row(), 2);
    QCOMPARE(Cell(f.Sgw, 2, 3).trimmed(), QStringLiteral("Cotos"));
    QCOMPARE(map->SelectedRow(), 2);

    f.Sgr->setCurrentIndex(f.Sgr->model()->index(0, 2));
    QCOMPARE(Column(f.Sgw, 3).replaceInStrings(QStringLiteral(" "), QString()),
             QStringList({QStringLiteral("Navacerrada"), QString::fromUtf8("Peñalara")}));
    QVERIFY(f.MapPane1->FiguresLabel()->text().startsWith(QStringLiteral("Ruta 1")));
    f.Sgr->setCurrentIndex(f.Sgr->model()->index(1, 2));
    QCOMPARE(Column(f.Sgw, 3).replaceInStrings(QStringLiteral(" "), QString()),
             QStringList({QStringLiteral("Cotos")}));
    QTest::mouseClick(map, Qt::LeftButton, {}, map->ToScreen(40.7930, -4.0107).toPoint());
    QCOMPARE(f.Sgw->model()->rowCount(), 3);
    QCOMPARE(f.Sgw->currentIndex().row(), 0);

    f.Sgr->setCurrentIndex(f.Sgr->model()->index(0, 2));
    QCOMPARE(f.Sgw->model()->rowCount(), 2);
    QTest::keyClick(f.Sgr, Qt::Key_Escape);
    QCOMPARE(f.Sgw->model()->rowCount(), 3);
    QVERIFY(!f.Sgr->currentIndex().isValid());
    QVERIFY(f.MapPane1->FiguresLabel()->text().startsWith(QStringLiteral("Todo (2)")));
  }

  // A GPX of all three kinds: choosing its track in the route table shows
  // the track's points under the tracks' titles and its figures; Esc the
  // waypoints and route points again; a click on the track's point on the
  // map chooses the track and the point's row.
  void aGpxTrackIsChosenAsItsRoutesAre() {
    RememberMap(true);
    QTemporaryDir dir;
    const QString gpx = dir.filePath(QStringLiteral("Viaje.gpx"));
    WriteFile(gpx, kGpx);
    Window w;
    TForm1& f = w.form;
    f.CbTodos->setChecked(false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.chosen = gpx;
    f.BtnFicWpClick();
    vialtrex::ui::MapView* map = f.MapPane1->Map();
    QTRY_COMPARE(int(map->Lines().size()), 3);  // the route, the waypoints, the track
    f.MapPane1->WaitForFigures();
    // The route and the track together, the track's time with them.
    const QString all = f.MapPane1->FiguresLabel()->text();
    QVERIFY2(all.startsWith(QStringLiteral("Todo (2)")) &&
                 all.contains(QString::fromUtf8("duración 0:30:29")),
             qPrintable(all));

    f.Sgr->setCurrentIndex(f.Sgr->model()->index(1, 2));
    QCOMPARE(f.Sgw->model()->rowCount(), 3);
    QCOMPARE(f.Sgw->model()->headerData(1, Qt::Horizontal).toString().trimmed(),
             QStringLiteral("Track"));
    QCOMPARE(Column(f.Sgw, 5).last(), QStringLiteral("2023-06-01 07:30:29"));
    QVERIFY2(f.MapPane1->FiguresLabel()->text().startsWith(QString::fromUtf8("Track «Mañana»")),
             qPrintable(f.MapPane1->FiguresLabel()->text()));
    QTest::keyClick(f.Sgr, Qt::Key_Escape);
    QCOMPARE(f.Sgw->model()->rowCount(), 4);
    QCOMPARE(f.Sgw->model()->headerData(1, Qt::Horizontal).toString().trimmed(),
             QStringLiteral("Ruta"));

    // Close enough for the track's points to lie apart (a metre a pixel).
    vialtrex::ui::Viewport& view = map->View();
    view.SetCentre(vialtrex::ui::Project(40.7943, -3.9881));
    view.ZoomAt(vialtrex::ui::MetresPerUnit(40.7943) / view.Scale(), view.Width() / 2.0,
                view.Height() / 2.0);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->ToScreen(40.794533, -3.988501).toPoint());
    QCOMPARE(f.Sgr->currentIndex().row(), 1);
    QCOMPARE(f.Sgw->model()->rowCount(), 3);
    QCOMPARE(f.Sgw->currentIndex().row(), 2);
    QCOMPARE(map->SelectedRow(), 4 + 2);  // after the table's four rows
  }

  // A track is drawn broken between its segments, its profile and figures
  // come once measured, and the picture is saved as PNG and SVG.
  void tracksAreDrawnAndThePictureSaved() {
    RememberMap(true);
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("paseo.plt"));
    WriteFile(track, kOziTrack);
    Window w;
    TForm1& f = w.form;
    f.CbTodos->setChecked(false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.chosen = track;
    f.BtnTrackClick();
    const std::vector<vialtrex::GeoLine>& lines = f.MapPane1->Map()->Lines();
    QTRY_COMPARE(int(lines.size()), 1);
    QCOMPARE(lines[0].kind, vialtrex::GeoLine::Kind::Track);
    QCOMPARE(int(lines[0].points.size()), 3);
    QCOMPARE(int(std::count_if(lines[0].points.begin(), lines[0].points.end(),
                               [](const vialtrex::GeoPoint& p) { return p.newSegment; })),
             2);
    f.MapPane1->WaitForFigures();
    QVERIFY2(f.MapPane1->FiguresLabel()->text().startsWith(QStringLiteral("Track")),
             qPrintable(f.MapPane1->FiguresLabel()->text()));

    const QString png = dir.filePath(QStringLiteral("mapa.png"));
    QVERIFY(f.MapPane1->SaveImage(png));
    const QImage image(png);
    QCOMPARE(image.width(), f.MapPane1->Map()->width());
    QVERIFY(image.height() >= f.MapPane1->Map()->height());
    const QString svg = dir.filePath(QStringLiteral("mapa.svg"));
    QVERIFY(f.MapPane1->SaveImage(svg));
    QVERIFY(Bytes(svg).contains("<svg"));
    QVERIFY(!f.MapPane1->SaveImage(dir.filePath(QStringLiteral("no/hay/carpeta.png"))));
  }

  // A click on a title sorts the view, numbers as numbers, and a second
  // click the other way; the next file shows in its own order again, and
  // what is written never follows the view. Ctrl+C copies the selected
  // cells under their titles, Ctrl+A selects them all.
  void tablesSortAndCopyWithoutChangingAByte() {
    QTemporaryDir dir;
    const QString route = dir.filePath(QStringLiteral("Guadarrama.rte"));
    WriteFile(route, kGuadarrama);
    Window w;
    TForm1& f = w.form;
    f.CbTodos->setChecked(false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    w.chosen = route;
    f.BtnRutaClick();
    const std::map<QString, QByteArray> written = Tree(dir.path());
    const QStringList fileOrder = Column(f.Sgw, 3);

    QHeaderView* titles = f.Sgw->horizontalHeader();
    const auto clickTitle = [&](int col) {
      const QPoint at(titles->sectionViewportPosition(col) + titles->sectionSize(col) / 2,
                      titles->height() / 2);
      QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    };
    // Longitud, as numbers: as text "-3.8" would come before "-4.0".
    QStringList sorted = Column(f.Sgw, 5);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
    clickTitle(5);
    QCOMPARE(Column(f.Sgw, 5), sorted);
    clickTitle(5);
    std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(Column(f.Sgw, 5), sorted);

    // The selection copies as text under its titles.
    f.Sgw->setFocus();
    f.Sgw->selectionModel()->select(
        QItemSelection(f.Sgw->model()->index(0, 3), f.Sgw->model()->index(1, 4)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(f.Sgw, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList copiedLines = copied.split(QLatin1Char('\n'));
    QCOMPARE(copiedLines.size(), 4);  // titles, two rows, and the empty end
    QCOMPARE(copiedLines[0], QStringLiteral("Nombre\tLatitud"));
    QCOMPARE(copiedLines[1],
             Cell(f.Sgw, 0, 3).trimmed() + QStringLiteral("\t") + Cell(f.Sgw, 0, 4).trimmed());
    QTest::keyClick(f.Sgw, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Sgw->selectionModel()->selectedIndexes().size(),
             f.Sgw->model()->rowCount() * (f.Sgw->model()->columnCount() - 1));

    // Converted again while sorted: the same bytes; and the view back in
    // the file's order.
    f.BtnRutaClick();
    QCOMPARE(Tree(dir.path()), written);
    QCOMPARE(Column(f.Sgw, 3), fileOrder);
    QCOMPARE(titles->sortIndicatorSection(), -1);
  }

  void qtsOwnTextsAreSpanish() {
    QVERIFY(vialtrex::ui::InstallSpanishTranslations());
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QCOMPARE(Shown(buttons->button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Cancelar"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    QVERIFY(label != nullptr);
    QVERIFY2(Shown(label->text()).startsWith(QStringLiteral("Nombre")), qPrintable(label->text()));
  }

 private:
  static constexpr int kMarginRight = 4;
  QTemporaryDir settings_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
