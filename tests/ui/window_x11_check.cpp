// The window in a real X server (run under xvfb-run), its map shown:
// converts a CompeGPS waypoint file, an OziExplorer track and then an
// OziExplorer route file as a user would, checks that no text on the window is cut, that the labels
// are drawn maroon, that the file dialog speaks Spanish and leaves no list
// behind, and saves what the X server shows of the window as a PNG. The README's screenshot is
// taken with it:
//
//   xvfb-run -a -s "-screen 0 2400x1536x24" build/tests/ui/window_x11_check docs/screenshot.png
//
// Exits 0 when every check holds; each failed check is printed.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "fixtures.h"
#include "ui/main_window.h"
#include "ui/open_dialog.h"
#include "ui/translations.h"

using namespace vialtrex::ui_testing;

namespace {

int failures = 0;

void Check(bool ok, const QString& what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "FALLO: %s\n", qPrintable(what));
}

QString Describe(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                        : widget->objectName();
}

// A line edit shows its text whole when the cursor at its end stands as
// far from the start as the text is wide: a longer text scrolls.
bool EditShowsAll(QLineEdit* edit) {
  const QString text = edit->text();
  const int position = edit->cursorPosition();
  edit->setText(QString());
  const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  edit->setText(text);
  edit->end(false);
  const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  edit->setCursorPosition(position);
  return end - start >= edit->fontMetrics().horizontalAdvance(text) - 1;
}

void CheckTextsFit(TForm1& form) {
  for (QLabel* label : form.findChildren<QLabel*>()) {
    if (label == form.LblEstado) continue;  // word-wrapped, checked below
    Check(label->sizeHint().width() <= label->width(), QStringLiteral("%1 corta su texto (%2 < %3)")
                                                           .arg(Describe(label))
                                                           .arg(label->width())
                                                           .arg(label->sizeHint().width()));
  }
  for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
    if (button->parentWidget() != &form) continue;
    Check(button->sizeHint().width() <= button->width(),
          QStringLiteral("%1 corta su texto (%2 < %3)")
              .arg(Describe(button))
              .arg(button->width())
              .arg(button->sizeHint().width()));
  }
  for (QLineEdit* edit : {form.EditVersion, form.EditDatum}) {
    Check(EditShowsAll(edit),
          QStringLiteral("%1 no muestra entero «%2»").arg(Describe(edit), edit->text()));
  }
  for (QTableView* grid : {form.Sgr, form.Sgw}) {
    const QAbstractItemView* view = grid;
    for (int col = 1; col < grid->model()->columnCount(); ++col) {
      const int needed =
          std::max(view->sizeHintForColumn(col), grid->horizontalHeader()->sectionSizeHint(col));
      Check(needed <= grid->horizontalHeader()->sectionSize(col),
            QStringLiteral("%1, columna %2: %3 < %4")
                .arg(Describe(grid))
                .arg(col)
                .arg(grid->horizontalHeader()->sectionSize(col))
                .arg(needed));
    }
  }
  Check(!form.LblEstado->text().contains(QString::fromUtf8("…")),
        QStringLiteral("la línea de estado no cabe: %1").arg(form.LblEstado->toolTip()));
}

// The labels are bold maroon on the screen, not only in their palette.
void CheckLabelsMaroon(TForm1& form) {
  QScreen* screen = form.screen();
  for (QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5}) {
    const QPoint at = label->mapToGlobal(QPoint(0, 0));
    const QImage image =
        screen->grabWindow(0, at.x(), at.y(), label->width(), label->height()).toImage();
    int maroon = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 90 && c.green() < 50 && c.blue() < 50) ++maroon;
      }
    }
    Check(maroon > 10, QStringLiteral("%1 no se ve granate").arg(Describe(label)));
    Check(label->font().bold(), QStringLiteral("%1 no está en negrita").arg(Describe(label)));
  }
}

// The real dialog, in Spanish; it is looked at and cancelled.
void CheckDialogSpeaksSpanish(TForm1& form, const QString& shotPath) {
  bool seen = false;
  QTimer::singleShot(300, &form, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seen = true;
    QTest::qWait(300);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    Check(buttons != nullptr && buttons->button(QDialogButtonBox::Cancel) != nullptr &&
              buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')) ==
                  QStringLiteral("Cancelar"),
          QStringLiteral("el diálogo no dice «Cancelar»"));
    auto* nameLabel = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    Check(nameLabel != nullptr && !nameLabel->text().contains(QStringLiteral("File")),
          QStringLiteral("el diálogo dice «%1»").arg(nameLabel ? nameLabel->text() : QString()));
    if (!shotPath.isEmpty()) {
      const QRect frame = dialog->frameGeometry();
      dialog->screen()
          ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
          .save(shotPath);
    }
    dialog->reject();
  });
  auto choose = form.ChooseFile;
  form.ChooseFile = [&form](const QString& filter) { return form.OpenDialog1->Execute(filter); };
  form.BtnRutaClick();
  form.ChooseFile = choose;
  Check(seen, QStringLiteral("no se vio el diálogo de abrir"));
}

// A path typed whole and taken with Enter while the name completer's list
// shows: the dialog closes, and its list must not stay over the window.
void CheckNoListLeftBehind(TForm1& form, const QString& chosen) {
  bool listShown = false;
  QTimer::singleShot(0, &form, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    const auto closeAnyway = qScopeGuard([dialog] {
      if (dialog->isVisible()) dialog->reject();
    });
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr || !QTest::qWaitForWindowActive(dialog)) return;
    // The list shows once the folder has been read in the background;
    // until then it is asked for again, as the next key typed would.
    const auto listShows = [edit] {
      if (QApplication::activePopupWidget() != nullptr) return true;
      edit->completer()->setCompletionPrefix(edit->text());
      if (edit->completer()->completionCount() > 0) edit->completer()->complete();
      return QApplication::activePopupWidget() != nullptr;
    };
    QTest::keyClicks(edit, chosen.chopped(2));
    if (!QTest::qWaitFor(listShows, 10000)) return;
    QTest::keyClicks(QApplication::activePopupWidget(), chosen.right(2));
    if (!QTest::qWaitFor(listShows, 10000) || edit->text() != chosen) return;
    listShown = true;
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
  });
  auto choose = form.ChooseFile;
  form.ChooseFile = [&form](const QString& filter) { return form.OpenDialog1->Execute(filter); };
  form.BtnRutaClick();
  form.ChooseFile = choose;
  Check(listShown, QStringLiteral("no se vio la lista de nombres del diálogo"));
  Check(form.EditFichero->text() == chosen,
        QStringLiteral("el diálogo no dio «%1» sino «%2»").arg(chosen, form.EditFichero->text()));
  QTest::qWait(50);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    Check(!(widget->isVisible() && widget->windowType() == Qt::Popup),
          QStringLiteral("queda a la vista %1").arg(Describe(widget)));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vialtrex"));
  const QString shot = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const QString dialogShot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  Check(QGuiApplication::platformName() == QStringLiteral("xcb"),
        QStringLiteral("no es un servidor X: %1").arg(QGuiApplication::platformName()));
  Check(vialtrex::ui::InstallSpanishTranslations(),
        QStringLiteral("falta la traducción de Qt (qt6-translations-l10n)"));

  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Rutas"));
  QDir().mkpath(folder);
  const QString points = folder + QStringLiteral("/Picos.wpt");
  const QString route = folder + QStringLiteral("/Guadarrama.rte");
  WriteFile(points, kCompeWaypoints);
  WriteFile(route, kGuadarrama);
  const QString track = folder + QStringLiteral("/Paseo.plt");
  WriteFile(track, kOziTrack);

  // The map shows, as in the README's picture, whatever the user running
  // the check chose: the choice is remembered in a folder of the check's own.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  TForm1 form;
  form.ShowMap(true);
  form.move(0, 0);  // all of it on the screen, at twice the scale too
  // The route file's two route comments have no place in CompeGPS: that
  // warning, and nothing else, is the one box the route button may give.
  const QString routeComments = QString::fromUtf8(
                                    "Avisos de la conversión:\n\n«%1»: 2 comentarios de ruta no "
                                    "caben en los ficheros de ruta "
                                    "de CompeGPS, que no tienen dónde ponerlos")
                                    .arg(QDir::toNativeSeparators(route));
  bool routeCommentsTold = false;
  form.ShowMessage = [&](QMessageBox::Icon, const QString& text, const QString&) {
    if (text == routeComments && !routeCommentsTold) {
      routeCommentsTold = true;
      return;
    }
    Check(false, QStringLiteral("caja inesperada: %1").arg(text));
  };
  form.show();
  Check(QTest::qWaitForWindowExposed(&form), QStringLiteral("la ventana no se mostró"));
  CheckDialogSpeaksSpanish(form, dialogShot);
  form.CbTodos->setChecked(false);
  WriteFile(folder + QStringLiteral("/a.rte"), kOziRoute);
  WriteFile(folder + QStringLiteral("/a.rte.rte"), kOziRoute);  // keeps the list open
  CheckNoListLeftBehind(form, folder + QStringLiteral("/a.rte"));

  form.ChooseFile = [&](const QString&) { return points; };
  form.BtnFicWpClick();
  CheckTextsFit(form);
  form.ChooseFile = [&](const QString&) { return track; };
  form.BtnTrackClick();
  CheckTextsFit(form);

  form.ChooseFile = [&](const QString&) { return route; };
  form.BtnRutaClick();
  Check(routeCommentsTold, QStringLiteral("no se avisó de los comentarios de ruta"));
  form.CbTodos->setChecked(true);  // as at start, for the picture
  form.BtnRuta->setFocus();
  QTest::qWait(500);  // the last paint reaches the X server
  CheckTextsFit(form);
  CheckLabelsMaroon(form);
  Check(form.BtnCarpeta->isEnabled(), QStringLiteral("«Abrir carpeta» no está activo"));

  if (!shot.isEmpty()) {
    // What the X server shows: the window's inside (a bare X server draws
    // no frame).
    const QPoint at = form.mapToGlobal(QPoint(0, 0));
    const QPixmap pixels =
        form.screen()->grabWindow(0, at.x(), at.y(), form.width(), form.height());
    Check(pixels.save(shot), QStringLiteral("no se pudo guardar %1").arg(shot));
  }
  std::fprintf(stderr, "%s\n", failures == 0 ? "Todo correcto" : "Hay fallos");
  return failures == 0 ? 0 : 1;
}
