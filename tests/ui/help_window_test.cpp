// The help window: its place beside the main window, its text, and the
// text the user typed, kept while the window is only hidden.
#include "ui/help_window.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "ui/main_window.h"

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsBesideTheMainWindowAndKeepsItsText() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TFmHelp* help = form.FmHelp;
    QVERIFY(!help->isVisible());

    form.move(100, 50);
    QTest::mouseClick(form.BtnAyuda, Qt::LeftButton);
    QVERIFY(help->isVisible());
    QCOMPARE(help->frameGeometry().topLeft(), QPoint(125, 110));
    QCOMPARE(help->windowTitle(), QStringLiteral("Ayuda"));
    QTRY_COMPARE(help->frameGeometry().size(), QSize(586, 414));
    QCOMPARE(help->focusWidget(), help->Memo1);

    // Moved again while it still shows.
    form.move(200, 80);
    QTest::mouseClick(form.BtnAyuda, Qt::LeftButton);
    QCOMPARE(help->frameGeometry().topLeft(), QPoint(225, 140));

    help->Memo1->appendPlainText(QStringLiteral("nota del usuario"));
    QTest::mouseClick(help->BtnSalir, Qt::LeftButton);
    QVERIFY(!help->isVisible());
    QTest::mouseClick(form.BtnAyuda, Qt::LeftButton);
    QVERIFY(help->isVisible());
    QCOMPARE(form.FmHelp, help);
    QVERIFY(help->Memo1->toPlainText().endsWith(QStringLiteral("\nnota del usuario")));

    // The window's close box hides it the same way, and so does Esc.
    help->close();
    QVERIFY(!help->isVisible());
    QVERIFY(help->Memo1->toPlainText().contains(QStringLiteral("nota del usuario")));
    QTest::mouseClick(form.BtnAyuda, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help->Memo1, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QVERIFY(help->Memo1->toPlainText().contains(QStringLiteral("nota del usuario")));
  }

  // At the design's size the design's places; a larger window gives the
  // text box all it gains, the button staying below it in the middle.
  void theTextBoxFollowsTheWindowsSize() {
    TFmHelp help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QTRY_COMPARE(help.frameGeometry().size(), QSize(586, 414));
    const QSize design = help.size();
    QCOMPARE(help.Memo1->geometry(), QRect(8, 12, 561, 325));
    QCOMPARE(help.BtnSalir->geometry(), QRect(244, 348, 89, 25));

    help.resize(design + QSize(200, 100));
    QCOMPARE(help.Memo1->geometry(), QRect(8, 12, 761, 425));
    QCOMPARE(help.BtnSalir->geometry(), QRect(344, 448, 89, 25));

    help.resize(10, 10);
    QVERIFY(help.rect().contains(help.Memo1->geometry()));
    QVERIFY(help.rect().contains(help.BtnSalir->geometry()));
  }

  void holdsTheHelpTextInAFixedPitchWrappingBox() {
    TFmHelp help;
    QCOMPARE(help.Memo1->geometry(), QRect(8, 12, 561, 325));
    QCOMPARE(help.BtnSalir->geometry(), QRect(244, 348, 89, 25));
    QCOMPARE(help.Memo1->objectName(), QStringLiteral("Memo1"));
    QCOMPARE(help.BtnSalir->objectName(), QStringLiteral("BtnSalir"));

    const QStringList lines = help.Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 121);
    QCOMPARE(lines[0], QStringLiteral("Vialtrex"));
    QCOMPARE(lines[2],
             QString::fromUtf8(
                 "Convierte automáticamente ficheros de ruta .rte y de waypoint .wpt de "));
    QCOMPARE(lines[19], QStringLiteral("      C:\\Rutas\\Ruta1.rte"));
    QCOMPARE(lines[47], QStringLiteral("Igual procedimiento para los ficheros de WayPoint"));
    QCOMPARE(lines[60], QStringLiteral("     C:\\Rutas\\Compe\\Paseo.trk"));

    // Every character of the text as wide as any other, so that the
    // examples line up, whatever the font's own fixed-pitch flag says.
    const QFontMetrics metrics(help.Memo1->font());
    const int width = metrics.horizontalAdvance(QLatin1Char('m'));
    for (const QChar c : help.Memo1->toPlainText()) {
      if (c == QLatin1Char('\n')) continue;
      QVERIFY2(metrics.horizontalAdvance(c) == width, qPrintable(QString(c)));
    }
    QVERIFY(!help.Memo1->isReadOnly());
    QCOMPARE(help.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(help.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(help.BtnSalir->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
    QVERIFY(!help.BtnSalir->icon().isNull());
    QVERIFY(help.BtnSalir->toolTip().isEmpty());
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
