// The main window end to end: files are chosen through the window's file
// chooser seam, converted by the core into a temporary folder, and the
// boxes, tables and message boxes are checked afterwards.
#include "ui/main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "conversion/messages.h"
#include "fixtures.h"
#include "testkit/failing_filesystem.h"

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

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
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
    // Enlarging the window moves nothing.
    form.resize(900, 700);
    for (const Place& place : places) {
      QCOMPARE(form.findChild<QWidget*>(QString::fromLatin1(place.name)), place.widget);
      // Labels and the check box widen to their text where the desktop's
      // font needs it; everything else is exactly in place.
      const bool widens = qobject_cast<QLabel*>(place.widget) || place.widget == form.CbTodos;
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
      QCOMPARE(text, place.text);
    }
    QVERIFY(form.findChild<QObject*>(QStringLiteral("OpenDialog1")) != nullptr);
    QVERIFY(form.CbTodos->isChecked());
    QCOMPARE(form.focusWidget(), form.BtnRuta);

    QWidget* const order[] = {form.BtnRuta,   form.Sgw,         form.EditVersion,
                              form.EditDatum, form.EditFichero, form.BtnFicWp,
                              form.Sgr,       form.BtnAyuda,    form.CbTodos};
    QList<QWidget*> chain;
    for (QWidget* w = form.BtnRuta; chain.size() < int(std::size(order));
         w = w->nextInFocusChain()) {
      if (std::find(std::begin(order), std::end(order), w) != std::end(order) &&
          !chain.contains(w)) {
        chain.append(w);
      }
    }
    QCOMPARE(chain, QList<QWidget*>(std::begin(order), std::end(order)));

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
    for (QPushButton* button : {form.BtnRuta, form.BtnFicWp, form.BtnAyuda}) {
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

    QCOMPARE(w.filters, QStringList{QStringLiteral("Ficheros de Rutas (*.rte)")});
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
    QCOMPARE(w.filters.last(), QStringLiteral("Ficheros de Waypoint (*.wpt)"));
    QCOMPARE(w.form.EditVersion->text(), QStringLiteral("OziExplorer Waypoint File Version 1.1"));
    QCOMPARE(w.form.Sgr->model()->rowCount(), 1);
    QCOMPARE(Cell(w.form.Sgr, 0, 1), QString());
    QCOMPARE(w.form.Sgw->model()->rowCount(), 1);
    QCOMPARE(Cell(w.form.Sgw, 0, 1), QStringLiteral("W"));
    QCOMPARE(Cell(w.form.Sgw, 0, 3), QStringLiteral("Cumbre"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Compe/puntos.wpt"))));

    // Cancelled with the box unticked: file and version boxes emptied,
    // the tables kept.
    w.chosen.clear();
    QTest::mouseClick(w.form.BtnFicWp, Qt::LeftButton);
    QCOMPARE(w.form.EditFichero->text(), QString());
    QCOMPARE(w.form.EditVersion->text(), QString());
    QCOMPARE(Cell(w.form.Sgw, 0, 3), QStringLiteral("Cumbre"));

    // Cancelled with the box ticked: nothing at all.
    w.form.CbTodos->setChecked(true);
    w.form.ws.CurrentFile = "kept";
    QTest::mouseClick(w.form.BtnRuta, Qt::LeftButton);
    QCOMPARE(w.form.ws.CurrentFile, std::string("kept"));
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

  void droppedFilesAndFoldersAreConverted() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("todo"));
    WriteFile(dir.filePath(QStringLiteral("todo/r.rte")), kOziRoute);
    WriteFile(dir.filePath(QStringLiteral("todo/w.wpt")), kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("uno.WPT")), kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("otro.wpt")), kOziWaypoints);
    WriteFile(dir.filePath(QStringLiteral("nota.txt")), kOziWaypoints);
    Window w;  // the box is ticked, yet a dropped file goes alone
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("todo"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("uno.WPT"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("nota.txt")))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w.form, &drop);
    QVERIFY(drop.isAccepted());

    QTRY_COMPARE(Files(dir.filePath(QStringLiteral("Compe"))), QStringList{"uno.wpt"});
    QCOMPARE(Files(dir.filePath(QStringLiteral("todo/Compe"))),
             (QStringList{"r.wpt", "r_R1.rte", "r_R2.rte", "w.wpt"}));
    QCOMPARE(Files(dir.filePath(QStringLiteral("Ozi"))), QStringList{"uno.WPT"});
    QCOMPARE(w.form.EditFichero->text(), dir.filePath(QStringLiteral("uno.WPT")));
    QVERIFY(w.messages.empty());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
