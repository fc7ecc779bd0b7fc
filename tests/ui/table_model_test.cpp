// The tables as the window shows them, and the decoding of their bytes.
#include "ui/table_model.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QtTest>

#include "core/workspace.h"
#include "ui/cp1252.h"
#include "ui/point_filter.h"
#include "ui/route_model.h"

using vialtrex::ui::DecodeCp1252;
using vialtrex::ui::PointFilter;
using vialtrex::ui::RouteModel;
using vialtrex::ui::TableModel;

// Checks that text held in a workspace's tables and tracks comes out right in the Qt models that a
// view reads. The first test covers the decoder from Windows-1252 bytes to Unicode on its own. The
// others fill a fresh workspace, build models over it, and read cells, titles and row counts back
// through the model interface. A model is told of changed row counts by Reload, so the tests call
// it after altering the workspace and before counting rows again. The last test adds a filter on
// top of the point model, so a cell passes through two models.
class TableModelTest : public QObject {
  Q_OBJECT

 private slots:
  // Decodes each of the 256 byte values as a one-byte string and collects the results in a set, so
  // two bytes sharing a character would leave it short of 256. Bytes 0x80 to 0x9F are exempt from
  // the equality check because Windows-1252 puts other characters there.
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
    // Byte 0x81 has no character in Windows-1252 and is expected to come through as U+0081, which
    // keeps it distinct from its neighbours.
    QCOMPARE(DecodeCp1252("\x80\x81\x8A\x9F"), QString::fromUtf8("\u20AC\u0081\u0160\u0178"));
    // The literal is split because a hex escape takes in every hex digit after it: "\xBA25" and
    // "\xF1a" would each be read as one oversized escape.
    QCOMPARE(DecodeCp1252("40\xBA"
                          "25'N Pe\xF1"
                          "a"),
             QString::fromUtf8("40º25'N Peña"));
    // The explicit length of 3 keeps the zero byte in the string; decoding must go by length and
    // not stop at it.
    QCOMPARE(DecodeCp1252(std::string("a\0b", 3)).size(), 3);
  }

  // The tester listens to the model's signals throughout, so a reset that is announced wrongly
  // fails the test even when the cell values are right.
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

    // The table counts one row more than the model shows, so 4 rows give 3. SetCell takes column,
    // then row: cell (3, 3) is read back at model row 2, column 3.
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
    // Column 0, whose title is blank, can't be selected, unlike the data columns.
    QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
  }

  void aLargeTableIsShownWithoutCopyingIt() {
    vialtrex::Workspace ws;
    vialtrex::InitTables(ws);
    const int rows = 200000;
    // Table rows are numbered from 1 here, and GrowFor makes room before the cell is written.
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
    // The view needs its shown size before scrolling and rowAt mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(model.rowCount(), rows);
    view.scrollToBottom();
    // Two pixels above the viewport's bottom edge must be the last row, 199999; rowAt would give
    // -1 if the rows ended higher up.
    QCOMPARE(view.rowAt(view.viewport()->height() - 2), rows - 1);
    QCOMPARE(model.index(rows - 1, 3).data().toString(), QStringLiteral("last"));
  }

  // The point table: its own rows (altitude and date right of them), then
  // a row per track point (track, point, latitude, longitude, date,
  // altitude with its unit); a track file's empty table shows no row.
  void thePointTableShowsItsRowsAndThenTheTracksPoints() {
    vialtrex::Workspace ws;
    vialtrex::InitTables(ws);
    ws.Points.SetCell(1, 1, "W");
    ws.Points.SetCell(3, 1, "Fuente");
    // Extras are indexed by table row, so the empty first entry stands for row 0. The time is in
    // seconds counted from 1899-12-30: 45078 days later is 2023-06-01, and 25205 seconds are
    // 07:00:05.
    ws.PointExtras = {{}, {"2428.5", 45078 * 86400LL + 25205}};
    TableModel model(ws.Points, ws.Tracks, ws.PointExtras);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 9);
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral(" Comentario"));
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral(" Altitud"));
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral(" Fecha (UTC)"));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Fuente"));
    QCOMPARE(model.index(0, 7).data().toString(), QStringLiteral("2428.5 m"));
    QCOMPARE(model.index(0, 8).data().toString(), QStringLiteral("2023-06-01 07:00:05"));

    ws.Tracks.resize(2);
    ws.Tracks[0].altitudeUnit = vialtrex::Track::AltitudeUnit::Feet;
    ws.Tracks[0].AddPoint("40.1", "-3.1", "4049.2", 45078 * 86400LL + 25200, false);
    ws.Tracks[1].AddPoint("-33.9", "151.3", "", vialtrex::kNoTime, false);
    ws.Tracks[1].AddPoint("-34", "151.4", "", vialtrex::kNoTime, true);
    model.Reload();
    // One table row, one point of the first track and two of the second make 4.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.FirstTrackRow(), 1);
    QVERIFY(!model.TrackRowsOnly());
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Fuente"));
    const auto row = [&](int r) {
      QStringList cells;
      for (int col = 1; col < 9; ++col) cells << model.index(r, col).data().toString();
      return cells;
    };
    // A missing altitude shows no unit and kNoTime shows no date, as row 3 below confirms. Track
    // cells count from 1, while TrackOfRow counts from 0 and gives -1 for a table row.
    QCOMPARE(row(1),
             (QStringList{"1", "1", "40.1", "-3.1", "2023-06-01 07:00:00", "4049.2 ft", "", ""}));
    QCOMPARE(row(3), (QStringList{"2", "2", "-34", "151.4", "", "", "", ""}));
    QCOMPARE(model.TrackOfRow(0), -1);
    QCOMPARE(model.TrackOfRow(2), 1);
    QStringList titles;
    for (int col = 1; col < 7; ++col) {
      titles << model.headerData(col, Qt::Horizontal, vialtrex::ui::kTrackTitleRole).toString();
    }
    QCOMPARE(titles, (QStringList{" Track", " Punto", " Latitud", " Longitud", " Fecha (UTC)",
                                  " Altitud"}));

    // A track file: the table is empty, only the points show.
    ws.Points.Clear();
    // This leaves one blank data row, which is hidden as long as there are track points to show.
    ws.Points.SetRowCount(2);
    model.Reload();
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.TrackRowsOnly());
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("40.1"));

    // Tracks cleared behind the model's back read as empty until the reset.
    ws.Tracks.clear();
    QCOMPARE(model.index(2, 3).data().toString(), QString());
    model.Reload();
    // With no tracks left, the blank row shows again.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 3).data().toString(), QString());
  }

  // A file of routes and tracks: the route table lists the routes, then
  // the tracks with their names, segments and points; the point filter
  // shows the table's rows, a route's or a track's, under the titles that
  // fit them.
  void routesAndTracksAreListedAndFilteredTogether() {
    vialtrex::Workspace ws;
    vialtrex::InitTables(ws);
    ws.Routes.SetCells(1, 1, {"1", "Subida", "por Cotos"});
    ws.Points.SetRowCount(4);
    ws.Points.SetCells(1, 1, {"W", "1", "Fuente", "40.8", "-3.9", ""});
    ws.Points.SetCells(1, 2, {"1", "1", "Cotos", "40.82", "-3.96", ""});
    ws.Points.SetCells(1, 3, {"1", "2", "Laguna", "40.84", "-3.94", ""});
    ws.Tracks.resize(2);
    ws.Tracks[0].name =
        "Ma\xF1"
        "ana";
    // The last argument starts a new segment. A track's first point opens one even with false, so
    // this track has 2 segments and the other has 1.
    ws.Tracks[0].AddPoint("40.79", "-3.98", "", vialtrex::kNoTime, false);
    ws.Tracks[0].AddPoint("40.80", "-3.99", "", vialtrex::kNoTime, true);
    ws.Tracks[1].AddPoint("41", "-4", "", vialtrex::kNoTime, false);
    RouteModel routes(ws.Routes, ws.Points, ws.Tracks);
    QAbstractItemModelTester routeTester(&routes,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A negative row asks for the titles instead of a row's cells.
    const auto line = [](const QAbstractItemModel& model, int row) {
      QStringList cells;
      for (int col = 1; col < model.columnCount(); ++col) {
        cells << (row < 0 ? model.headerData(col, Qt::Horizontal) : model.index(row, col).data())
                     .toString();
      }
      return cells;
    };
    QCOMPARE(routes.rowCount(), 3);
    QCOMPARE(line(routes, -1),
             (QStringList{" Ruta / Track", " Nombre", " Comentario", " Segmentos", " Puntos"}));
    // The 2 points are those whose first column holds "1"; the "W" point isn't counted.
    QCOMPARE(line(routes, 0), (QStringList{"1", "Subida", "por Cotos", "", "2"}));
    // Tracks carry a "T" here, which tells them from route numbers in the same column.
    QCOMPARE(line(routes, 1), (QStringList{"T1", QString::fromUtf8("Mañana"), "", "2", "2"}));
    QCOMPARE(routes.TrackOfRow(0), -1);
    QCOMPARE(routes.TrackOfRow(2), 1);
    QCOMPARE(routes.RowOfTrack(1), 2);
    QCOMPARE(routes.RouteNumberOf(0), std::string("1"));
    QCOMPARE(routes.RouteNumberOf(1), std::string());

    TableModel points(ws.Points, ws.Tracks, ws.PointExtras);
    PointFilter filter;
    filter.setSourceModel(&points);
    QAbstractItemModelTester filterTester(&filter,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto names = [&](int col) {
      QStringList cells;
      for (int row = 0; row < filter.rowCount(); ++row) {
        cells << filter.index(row, col).data().toString();
      }
      return cells;
    };
    // Until a line is chosen, the filter leaves out the three track points.
    QCOMPARE(names(3), (QStringList{"Fuente", "Cotos", "Laguna"}));
    QCOMPARE(filter.columnCount(), 9);
    // ShowLine takes a track index, or -1 with a route number; -1 with an empty number brings back
    // all the table's rows.
    filter.ShowLine(-1, QStringLiteral("1"));
    QCOMPARE(names(3), (QStringList{"Cotos", "Laguna"}));
    filter.ShowLine(0, {});
    QVERIFY(filter.ShowsTrackPoints());
    QCOMPARE(filter.columnCount(), 7);
    QCOMPARE(filter.headerData(5, Qt::Horizontal).toString(), QStringLiteral(" Fecha (UTC)"));
    QCOMPARE(names(3), (QStringList{"40.79", "40.80"}));
    // Three table rows come before the track's points, so its second point is source row 3 + 1 =
    // 4.
    QCOMPARE(filter.mapToSource(filter.index(1, 3)).row(), 4);
    filter.ShowLine(-1, {});
    QCOMPARE(filter.columnCount(), 9);
    QCOMPARE(filter.headerData(5, Qt::Horizontal).toString(), QStringLiteral(" Longitud"));
    QCOMPARE(filter.rowCount(), 3);

    // Without routes, the route table is the tracks' alone.
    ws.Routes.Clear();
    ws.Routes.SetRowCount(2);
    routes.Reload();
    // The comment column goes, since only routes fill it, and the numbers lose their "T".
    QCOMPARE(line(routes, -1), (QStringList{" Track", " Nombre", " Segmentos", " Puntos"}));
    QCOMPARE(line(routes, 1), (QStringList{"2", "", "1", "1"}));
  }
};

// Supplies a main that creates the QApplication the table view needs and runs each private slot as
// a test.
QTEST_MAIN(TableModelTest)
#include "table_model_test.moc"
