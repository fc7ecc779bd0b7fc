/*
 * Checks that rows formatted in parts reach the stream just as a single pass in row order would
 * write them, and that an exception thrown by a row comes out of the call. Text goes through a
 * line sink into a stream that keeps it all in memory. The sink is finished before the texts are
 * compared.
 */
#include "core/speed/rows_on_cores.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace vialtrex {
namespace {

class TextStream final : public OutputStream {
 public:
  IoResult Write(std::string_view bytes) override {
    text.append(bytes);
    return IoResult::Success();
  }
  IoResult Close() override { return IoResult::Success(); }
  std::string text;
};

void RowLine(int row, LineSink& sink) {
  sink.Line("row ", std::to_string(row), std::string(static_cast<std::size_t>(row % 300), '.'));
}

// Parts formatted on other threads come back in order, whatever the count
// against the part size and the threshold for threads.
TEST(FormatRows, WritesTheRowsInOrderAsOnePassWould) {
  // The range stops before last: 1 gives no rows, and 8192 * 5 + 1 gives exactly 40960, five full
  // blocks of 8192.
  for (const int last : {1, 2, 19999, 20001, 8192 * 5 + 1, 250000}) {
    TextStream expected;
    {
      LineSink sink(expected);
      sink.Line("head");
      for (int row = 1; row < last; ++row) RowLine(row, sink);
      sink.Finish();
    }
    TextStream got;
    LineSink sink(got);
    sink.Line("head");
    FormatRows(sink, 1, last, RowLine);
    sink.Finish();
    ASSERT_EQ(got.text.size(), expected.text.size()) << last;
    EXPECT_TRUE(got.text == expected.text) << last;
  }
}

TEST(FormatRows, WhatARowThrowsReachesTheCaller) {
  // A row near the start, one in the middle and the last of the range.
  for (const int failing : {5, 100000, 199999}) {
    TextStream out;
    LineSink sink(out);
    EXPECT_THROW(FormatRows(sink, 1, 200000,
                            [&](int row, LineSink& lines) {
                              if (row == failing) throw std::bad_alloc();
                              RowLine(row, lines);
                            }),
                 std::bad_alloc)
        << failing;
  }
}

}  // namespace
}  // namespace vialtrex
