#include "core/table.h"

#include <gtest/gtest.h>

#include "core/workspace.h"

namespace vialtrex {
namespace {

TEST(Table, StartsEmptyWithTitles) {
  Workspace ws;
  InitTables(ws);
  EXPECT_EQ(ws.Sgr.RowCount(), 2);
  EXPECT_EQ(ws.Sgr.ColCount(), 4);
  EXPECT_EQ(ws.Sgw.ColCount(), 7);
  EXPECT_TRUE(ws.Sgr.IsEmpty());
  EXPECT_TRUE(ws.Sgw.IsEmpty());
  EXPECT_EQ(ws.Sgw.Cell(4, 0), " Latitud");
  EXPECT_EQ(ws.Sgw.Cell(0, 0), "");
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

TEST(Table, ClearKeepsTitlesAndCount) {
  Workspace ws;
  InitTables(ws);
  ws.Sgw.GrowFor(1);
  ws.Sgw.GrowFor(2);
  ws.Sgw.SetCell(1, 2, "W");
  ws.Sgw.Clear();
  EXPECT_EQ(ws.Sgw.RowCount(), 3);
  EXPECT_EQ(ws.Sgw.Cell(1, 2), "");
  EXPECT_EQ(ws.Sgw.Cell(1, 0), " Ruta");
}

}  // namespace
}  // namespace vialtrex
