// The tables as the window shows them, and the decoding of their bytes.
#include "ui/table_model.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QtTest>

#include "core/workspace.h"
#include "ui/cp1252.h"

using vialtrex::ui::DecodeCp1252;
using vialtrex::ui::TableModel;

class TableModelTest : public QObject {
  Q_OBJECT

 private slots:
  void everyByteDecodesToItsOwnCharacter() {
    QSet<char16_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
      const QString text = DecodeCp1252(std::string(1, char(byte)));
      QCOMPARE(text.size(), 1);
      const char16_t unit = text.at(0).unicode();
      if (byte < 0x80 || byte >= 0xA0) QCOMPARE(int(unit), byte);
      seen.insert(unit);
    }
    QCOMPARE(seen.size(), 256);
    QCOMPARE(DecodeCp1252("\x80\x81\x8A\x9F"), QString::fromUtf8("\u20AC\u0081\u0160\u0178"));
    QCOMPARE(DecodeCp1252("40\xBA"
                          "25'N Pe\xF1"
                          "a"),
             QString::fromUtf8("40º25'N Peña"));
    QCOMPARE(DecodeCp1252(std::string("a\0b", 3)).size(), 3);
  }

  void modelFollowsTheTableAcrossResets() {
    vialtrex::Workspace ws;
    vialtrex::InitTables(ws);
    TableModel model(ws.Points);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.columnCount(), 7);
    QCOMPARE(model.rowCount(), 1);  // the one blank data row
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Ruta"));
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral(" Comentario"));
    QCOMPARE(model.index(0, 3).data().toString(), QString());

    ws.Points.SetRowCount(4);
    ws.Points.SetCell(3, 3,
                      "Pe\xF1"
                      "alara");
    model.Reload();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(2, 3).data().toString(), QString::fromUtf8("Peñalara"));

    // Hidden rows keep their texts in the table but leave the view.
    ws.Points.SetRowCount(2);
    model.Reload();
    QCOMPARE(model.rowCount(), 1);

    const Qt::ItemFlags data = model.flags(model.index(0, 3));
    QVERIFY(data.testFlag(Qt::ItemIsSelectable));
    QVERIFY(!data.testFlag(Qt::ItemIsEditable));
    QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
  }

  void aLargeTableIsShownWithoutCopyingIt() {
    vialtrex::Workspace ws;
    vialtrex::InitTables(ws);
    const int rows = 200000;
    for (int row = 1; row <= rows; ++row) {
      ws.Points.GrowFor(row);
      ws.Points.SetCell(1, row, "W");
    }
    ws.Points.SetCell(3, rows, "last");
    TableModel model(ws.Points);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(model.rowCount(), rows);
    view.scrollToBottom();
    QCOMPARE(view.rowAt(view.viewport()->height() - 2), rows - 1);
    QCOMPARE(model.index(rows - 1, 3).data().toString(), QStringLiteral("last"));
  }

  // The point table shows the tracks' points while there are any: track,
  // point, latitude, longitude and the time as the comment; the table's
  // own rows again once they are gone. Right of the table's columns come
  // each point's altitude and date.
  void trackPointsTakeThePointTablesPlace() {
    vialtrex::Workspace ws;
    vialtrex::InitTables(ws);
    ws.Points.SetCell(3, 1, "Fuente");
    ws.PointExtras = {{}, {"2428.5", 45078 * 86400LL + 25205}};
    TableModel model(ws.Points, ws.Tracks, ws.PointExtras);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 9);
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral(" Comentario"));
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral(" Altitud"));
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral(" Fecha"));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Fuente"));
    QCOMPARE(model.index(0, 7).data().toString(), QStringLiteral("2428.5 m"));
    QCOMPARE(model.index(0, 8).data().toString(), QStringLiteral("2023-06-01 07:00:05"));

    ws.Tracks.resize(2);
    ws.Tracks[0].altitudeUnit = vialtrex::Track::AltitudeUnit::Feet;
    ws.Tracks[0].AddPoint("40.1", "-3.1", "4049.2", 45078 * 86400LL + 25200, false);
    ws.Tracks[1].AddPoint("-33.9", "151.3", "", vialtrex::kNoTime, false);
    ws.Tracks[1].AddPoint("-34", "151.4", "", vialtrex::kNoTime, true);
    model.Reload();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral(" Comentario"));
    const auto row = [&](int r) {
      QStringList cells;
      for (int col = 1; col < 7; ++col) cells << model.index(r, col).data().toString();
      return cells;
    };
    QCOMPARE(row(0), (QStringList{"1", "1", "", "40.1", "-3.1", "2023-06-01 07:00:00"}));
    QCOMPARE(row(2), (QStringList{"2", "2", "", "-34", "151.4", ""}));
    QCOMPARE(model.index(0, 7).data().toString(), QStringLiteral("4049.2 ft"));
    QCOMPARE(model.index(0, 8).data().toString(), QStringLiteral("2023-06-01 07:00:00"));
    QCOMPARE(model.index(2, 7).data().toString(), QString());

    // Tracks cleared behind the model's back read as empty until the reset.
    ws.Tracks.clear();
    QCOMPARE(model.index(2, 4).data().toString(), QString());
    model.Reload();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Fuente"));
  }
};

QTEST_MAIN(TableModelTest)
#include "table_model_test.moc"
