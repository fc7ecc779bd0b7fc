#include "core/table.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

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

// Large fills are shared out among threads, each range with texts of its
// own: every row must read as set, in its place, and keep reading so while
// the table is cleared, refilled and written cell by cell around it.
TEST(Table, RowsFilledInRangesReadAsSetThroughClearsAndRefills) {
  Table t(7);
  t.SetCell(1, 0, " Ruta");
  const auto text = [](int round, int row) {
    return std::to_string(round) + "/" + std::to_string(row) + std::string(row % 40, 'x');
  };
  const auto fill = [&](int round, int last) {
    t.FillRows(1, last, [&](Table::RowWriter& writer, int begin, int end) {
      for (int row = begin; row < end; ++row) {
        if (row % 1000 == 7) continue;  // passed over: reads as empty
        writer.SetRow(row, {"W", text(round, row), "", std::to_string(row)});
      }
    });
  };
  fill(1, 60001);
  EXPECT_EQ(t.RowCount(), 60001);
  for (int round = 2; round <= 4; ++round) {
    // Rows from 45 001 on stay hidden and keep their texts; the rest is no
    // longer viewed, so the texts' room is packed and reused.
    t.SetRowCount(45001);
    t.Clear();
    t.SetRowCount(2);
    fill(round, 40001);
    // Cell by cell after the ranges: these texts take room after theirs.
    for (int row = 40001; row < 45001; ++row) {
      t.GrowFor(row);
      t.SetCell(2, row, text(round, row));
    }
    ASSERT_EQ(t.RowCount(), 45001);
    for (int row = 1; row < 45001; ++row) {
      const bool filled = row < 40001 && row % 1000 != 7;
      const bool skipped = row < 40001 && row % 1000 == 7;
      ASSERT_EQ(t.Cell(1, row), filled ? "W" : "") << round << ":" << row;
      ASSERT_EQ(t.Cell(2, row), skipped ? "" : text(round, row)) << round << ":" << row;
      ASSERT_EQ(t.Cell(4, row), filled ? std::to_string(row) : "") << round << ":" << row;
      ASSERT_EQ(t.Cell(5, row), "") << round << ":" << row;
    }
    t.SetRowCount(60001);
    for (int row = 45001; row < 60001; ++row) {
      ASSERT_EQ(t.Cell(2, row), row % 1000 == 7 ? "" : text(1, row)) << round << ":" << row;
    }
  }
  EXPECT_EQ(t.Cell(1, 0), " Ruta");
}

TEST(Table, AFillThatFailsReachesTheCallerAndLeavesReadableRows) {
  Table t(7);
  EXPECT_THROW(t.FillRows(1, 50001,
                          [&](Table::RowWriter& writer, int begin, int end) {
                            for (int row = begin; row < end; ++row) {
                              if (row == 30000) throw std::bad_alloc();
                              writer.SetRow(row, {"W", std::to_string(row)});
                            }
                          }),
               std::bad_alloc);
  for (int row = 1; row < 50001; ++row) {
    const std::string_view name = t.Cell(2, row);
    ASSERT_TRUE(name.empty() || name == std::to_string(row)) << row;
  }
  EXPECT_EQ(t.Cell(2, 29999), "29999");
  EXPECT_EQ(t.Cell(2, 30000), "");
  t.SetCell(3, 30000, "again");
  EXPECT_EQ(t.Cell(3, 30000), "again");
}

}  // namespace
}  // namespace vialtrex
