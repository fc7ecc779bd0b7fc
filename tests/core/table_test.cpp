#include "core/table.h"

#include <gtest/gtest.h>

#include "core/workspace.h"

namespace vialtrex {
namespace {

TEST(Table, StartsEmptyWithTitles) {
  Workspace ws;
  InitTables(ws);
  EXPECT_EQ(ws.Routes.RowCount(), 2);
  EXPECT_EQ(ws.Routes.ColCount(), 4);
  EXPECT_EQ(ws.Points.ColCount(), 7);
  EXPECT_TRUE(ws.Routes.IsEmpty());
  EXPECT_TRUE(ws.Points.IsEmpty());
  EXPECT_EQ(ws.Points.Cell(4, 0), " Latitud");
  EXPECT_EQ(ws.Points.Cell(0, 0), "");
}

TEST(Table, EmptinessLooksAtCellOneOneTrimmedOnly) {
  Table t(4);
  t.SetCell(2, 1, "name");
  EXPECT_TRUE(t.IsEmpty());
  t.SetCell(1, 1, " \t");
  EXPECT_TRUE(t.IsEmpty());
  t.SetCell(1, 1, " 1 ");
  EXPECT_FALSE(t.IsEmpty());
  t.SetRowCount(1);
  EXPECT_TRUE(t.IsEmpty());
}

TEST(Table, LoweringTheCountHidesRowsThatComeBackWithTheirTexts) {
  Table t(7);
  for (int row = 1; row <= 3; ++row) {
    t.GrowFor(row);
    t.SetCell(3, row, "p" + std::to_string(row));
  }
  EXPECT_EQ(t.RowCount(), 4);
  t.SetRowCount(2);
  t.Clear();  // empties only the visible data rows
  EXPECT_EQ(t.Cell(3, 1), "");
  t.GrowFor(2);
  t.GrowFor(3);
  EXPECT_EQ(t.Cell(3, 2), "p2");
  EXPECT_EQ(t.Cell(3, 3), "p3");
}

// Cells share large blocks of text that clearing reuses: titles, hidden
// rows and rewritten cells must read the same after many fills.
TEST(Table, TextsSurviveManyFillsAndClears) {
  Table t(7);
  t.SetCell(1, 0, " Ruta");
  t.SetCell(0, 5, "aside");
  const auto text = [](int round, int row) {
    return std::to_string(round) + ":" + std::to_string(row) + std::string(90, 'x');
  };
  for (int row = 1; row <= 3000; ++row) {
    t.GrowFor(row);
    t.SetCell(3, row, text(0, row));
  }
  for (int round = 1; round <= 20; ++round) {
    t.SetRowCount(2);
    for (int row = 1; row <= 100; ++row) {
      t.GrowFor(row);
      t.SetCell(3, row, "first");
      t.SetCell(3, row, text(round, row));
    }
    t.Clear();
    ASSERT_EQ(t.Cell(3, 50), "") << round;
    ASSERT_EQ(t.Cell(3, 101), text(0, 101)) << round;
    ASSERT_EQ(t.Cell(3, 3000), text(0, 3000)) << round;
  }
  EXPECT_EQ(t.Cell(1, 0), " Ruta");
  EXPECT_EQ(t.Cell(0, 5), "aside");
}

TEST(Table, ClearKeepsTitlesAndCount) {
  Workspace ws;
  InitTables(ws);
  ws.Points.GrowFor(1);
  ws.Points.GrowFor(2);
  ws.Points.SetCell(1, 2, "W");
  ws.Points.Clear();
  EXPECT_EQ(ws.Points.RowCount(), 3);
  EXPECT_EQ(ws.Points.Cell(1, 2), "");
  EXPECT_EQ(ws.Points.Cell(1, 0), " Ruta");
}

}  // namespace
}  // namespace vialtrex
