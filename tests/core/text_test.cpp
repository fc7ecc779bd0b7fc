/*
 * Checks the helpers that pad, cut, trim and search the text of a record. Fields are cut in two
 * ways, one at a time with NextField and many at once with CutFields, and both are held to the
 * same results, with NextField as the reference for long lines. The expected values also fix the
 * edge cases, such as empty input, positions past the end and text longer than the width.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/speed/field_cutter.h"

namespace vialtrex {
namespace {

TEST(FixWidth, FillsOrCutsToTheWidth) {
  EXPECT_EQ(FixWidth(""), std::string(200, ' '));
  const std::string exact(200, 'x');
  EXPECT_EQ(FixWidth(exact), exact);
  EXPECT_EQ(FixWidth(exact + "y"), exact);
  EXPECT_EQ(FixWidth("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abc", 3), "abc");
  EXPECT_EQ(PadRight("abcd", 3), "abcd");  // never cut
}

struct FieldCase {
  std::string line;
  std::vector<std::string> fields;  // successive NextField results
  std::string rest;                 // what is left after them
};

void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << "line " << ::testing::PrintToString(c.line);
}

class NextFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(NextFieldTest, CutsFieldsWithoutTrimming) {
  const FieldCase& c = GetParam();
  std::string line = c.line;
  std::string field = "stale";
  for (const std::string& expected : c.fields) {
    // Takes the field and its comma off the front of the line. On an empty line the field must be
    // emptied too, not left as it was.
    NextField(line, field);
    EXPECT_EQ(field, expected);
  }
  EXPECT_EQ(line, c.rest);

  std::string_view view = c.line;
  for (const std::string& expected : c.fields) EXPECT_EQ(NextField(view), expected);
  EXPECT_EQ(view, c.rest);

  // The readers cut all the fields they need at once.
  std::vector<std::string_view> cut(c.fields.size() + 2);
  // Two slots more than the listed fields, so the cut runs on into the rest and past the end of
  // the line, where the slots must come out empty.
  CutFields(c.line, cut.data(), cut.size());
  view = c.line;
  for (const std::string_view field : cut) EXPECT_EQ(field, NextField(view));
}

INSTANTIATE_TEST_SUITE_P(Lines, NextFieldTest,
                         ::testing::Values(FieldCase{"A,B", {"A", "B", ""}, ""},
                                           FieldCase{",B", {""}, "B"}, FieldCase{"A,", {"A"}, ""},
                                           FieldCase{",,", {""}, ","},
                                           FieldCase{" A , B", {" A "}, " B"},
                                           FieldCase{"\"a,b\"", {"\"a"}, "b\""},
                                           FieldCase{"", {"", ""}, ""}));

// Long records are cut many bytes at a time: commas on either side of each
// block's edge, runs of them, and counts that end inside a block or past
// the line must cut what NextField cuts.
TEST(CutFields, CutsLongLinesAsNextFieldDoes) {
  std::string line;
  for (int i = 0; i < 70; ++i)
    line += std::string(static_cast<std::size_t>(i % 19), 'a' + i % 26) + ",";
  // The 70 fields hold 0 to 18 characters. With these two commas there are 72 commas and 73
  // fields, so the counts 72 and 73 fall on either side of the end.
  line += ",,tail";
  for (const std::string_view text : {std::string_view(line), std::string_view(line).substr(3)}) {
    for (std::size_t count : {1U, 7U, 15U, 16U, 17U, 33U, 72U, 73U, 80U}) {
      std::vector<std::string_view> cut(count);
      const bool closed = CutFields(text, cut.data(), count);
      std::string_view view = text;
      for (const std::string_view field : cut) EXPECT_EQ(field, NextField(view)) << count;
      const auto commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
      EXPECT_EQ(closed, count <= commas) << count;
    }
  }
}

// Shorter lines are filled up as FixWidth does; longer ones are never cut.
TEST(LineBuffer, FillsUpLikeFixWidthButNeverCuts) {
  LineBuffer buffer;
  for (const std::string& text : {std::string(), std::string("ab"), std::string(200, 'x')}) {
    EXPECT_EQ(buffer.Fix(text), FixWidth(text));
  }
  const std::string longer(201, 'y');
  EXPECT_EQ(buffer.Fix(longer), longer);
}

TEST(Trim, RemovesBlanksAndControlBytesOnly) {
  EXPECT_EQ(Trim(" \t \x01 "), "");
  // The explicit length keeps the zero bytes in the view; without it the text would end at the
  // first one.
  EXPECT_EQ(Trim(std::string_view("\0a b\0", 5)), "a b");
  EXPECT_EQ(Trim("\xA0x "), "\xA0x");  // the no-break space stays
  EXPECT_EQ(Trim(""), "");
}

TEST(Piece, ClampsLikeTheFormatsExpect) {
  // The start counts from 1, and 0 is read as 1. A length past the end is cut short and a negative
  // one gives nothing.
  EXPECT_EQ(Piece("abc", 0, 2), "ab");
  EXPECT_EQ(Piece("abc", 4, 1), "");
  EXPECT_EQ(Piece("abc", 2, 10), "bc");
  EXPECT_EQ(Piece("abc", 1, -1), "");
  EXPECT_EQ(Piece("", 1, 1), "");
  EXPECT_EQ(FourthFromEnd("a.rte"), ".");
  // With fewer than four characters the first one is taken.
  EXPECT_EQ(FourthFromEnd("xy"), "x");
  EXPECT_EQ(FourthFromEnd(""), "");
}

TEST(Position, IsOneBasedAndCaseSensitive) {
  // 0 means not found, and is also the answer for an empty text to look for.
  EXPECT_EQ(Position("OziExplorer", "xOziExplorer"), 2u);
  EXPECT_EQ(Position("OziExplorer", "Oziexplorer"), 0u);
  EXPECT_EQ(Position("", "abc"), 0u);
  EXPECT_EQ(Position("a", ""), 0u);
  EXPECT_EQ(DecimalText(-12), "-12");
  EXPECT_EQ(DecimalText(0), "0");
}

}  // namespace
}  // namespace vialtrex
