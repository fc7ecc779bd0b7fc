// Which files are taken for UTF-8, and the Windows-1252 text they become.
#include "formats/utf8_input.h"

#include <gtest/gtest.h>

namespace vialtrex {
namespace {

// The label is printed on failure. The content is a std::string, not a char pointer, so that a
// case can hold a NUL.
struct Case {
  const char* what;
  std::string content;
  bool utf8;
  std::string decoded;  // when utf8
  std::size_t replaced;
};

// "º" in UTF-8 and in Windows-1252; "ñ" likewise.
const std::string kDeg8 = "\xC2\xBA", kDeg = "\xBA";
// Kept apart from the texts because a hex escape takes in the hex digits after it: "\xF1" written
// directly before "alara" would swallow the a. They must stay above kCases, which joins them at
// start-up.
const std::string kEnye8 = "\xC3\xB1", kEnye = "\xF1";

// A byte-order mark or a B line before the G line settles the matter, even when the content is
// broken; otherwise the text must be valid UTF-8 with something beyond ASCII in it. In the long
// ASCII case the letter is at offset 26, after three full eight-byte words. In the broken case a
// cut-off sequence counts once, but C0 AF gives two marks and ED A0 80 three, so 1 + 1 + 2 + 3 =
// 7.
const Case kCases[] = {
    {"byte-order mark",
     "\xEF\xBB\xBFG  WGS 84\r\nU  1\r\nW  Ca" + kEnye8 + "o A 1" + kDeg8 + "N\r\n", true,
     "G  WGS 84\r\nU  1\r\nW  Ca" + kEnye + "o A 1" + kDeg + "N\r\n", 0},
    {"B line before G, removed with its line end", "B  UTF-8\r\nG  WGS 84\r\nU  1\r\n", true,
     "G  WGS 84\r\nU  1\r\n", 0},
    {"B line in small letters, blanks before it, LF ends", "  B utf8\nG  WGS 84\nU  1\n", true,
     "G  WGS 84\nU  1\n", 0},
    {"mark and B line both go",
     "\xEF\xBB\xBF"
     "B  UTF-8\nG  x\nU  0\n",
     true, "G  x\nU  0\n", 0},
    {"B line after G names nothing", "G  WGS 84\nB  UTF-8\nU  1\n", false, "", 0},
    {"B line without a G line names nothing", "B  UTF-8\nU  1\n", false, "", 0},
    {"B line naming another encoding", "B  Windows-1252\nG  WGS 84\nU  1\n", false, "", 0},
    {"valid UTF-8 with the two-byte degree mark",
     "G  WGS 84\nU  1\nW  a A 41.8" + kDeg8 + "N 2.1" + kDeg8 + "E\n", true,
     "G  WGS 84\nU  1\nW  a A 41.8" + kDeg + "N 2.1" + kDeg + "E\n", 0},
    {"two-byte degree mark but a Windows-1252 letter elsewhere",
     "G  WGS 84\nU  1\nW  Ca" + kEnye + "o A 41.8" + kDeg8 + "N\n", false, "", 0},
    {"Windows-1252 degree mark", "G  WGS 84\nU  1\nW  a A 41.8" + kDeg + "N\n", false, "", 0},
    {"valid UTF-8 without a degree mark", "OziExplorer Waypoint File\n1,Ca" + kEnye8 + "o\n", true,
     "OziExplorer Waypoint File\n1,Ca" + kEnye + "o\n", 0},
    {"plain ASCII is read as it is", "OziExplorer Waypoint File\n1,Cano,40.1,-3.2\n", false, "", 0},
    {"a letter beyond ASCII past the first eight-byte words",
     std::string(21, 'a') + "\n1,Pe" + kEnye8 + "alara\n", true,
     std::string(21, 'a') + "\n1,Pe" + kEnye + "alara\n", 0},
    {"Windows-1252 letters, one of them like a UTF-8 lead byte",
     "OziExplorer\n1,Pe" + kEnye + "alara\n2,\xC3rea\n", false, "", 0},
    {"characters of 0x80 to 0x9F and above 0xFF",
     "\xEF\xBB\xBF\xE2\x82\xAC \xE2\x80\xA6 \xC5\xB8 \xE2\x84\xA2 \xC3\xA1", true,
     "\x80 \x85 \x9F \x99 \xE1", 0},
    {"characters without a form: CJK, emoji, C1 control, inner mark",
     "\xEF\xBB\xBF\xE4\xB8\xAD|\xF0\x9F\x98\x80|\xC2\x81|\xEF\xBB\xBF", true, "?|?|?|?", 4},
    {"broken sequences in a marked file, one ? each",
     "\xEF\xBB\xBF"
     "a\xE2\x82z\xF1"
     "b\xC0\xAF"
     "c\xED\xA0\x80",
     true, "a?z?b??c???", 7},
    {"nothing after a NUL is judged", "G  x\nU  1\n1" + kDeg8 + std::string(1, '\0') + "\xF1", true,
     "G  x\nU  1\n1" + kDeg, 0},
};

TEST(Utf8Input, DetectsAndDecodes) {
  for (const Case& c : kCases) {
    // Filled beforehand to show that input not taken for UTF-8 leaves the output string alone.
    std::string decoded = "untouched";
    const Utf8Decoding result = DecodeUtf8Input(c.content, decoded);
    EXPECT_EQ(result.utf8, c.utf8) << c.what;
    if (c.utf8) {
      EXPECT_EQ(decoded, c.decoded) << c.what;
      EXPECT_EQ(result.replaced, c.replaced) << c.what;
    } else {
      EXPECT_EQ(decoded, "untouched") << c.what;
    }
  }
}

// Every character Windows-1252 has goes to its byte, and back: the whole
// table, 0x80 to 0x9F included, against the table of the Windows code page.
TEST(Utf8Input, EveryWindows1252CharacterKeepsItsByte) {
  // Indexed by byte - 0x80. A zero marks a byte without a character, such as 0x81 at index 1, and
  // the loop skips it.
  const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int byte = 1; byte < 256; ++byte) {
    char32_t c = static_cast<char32_t>(byte);
    // Outside this range the byte value is also the character's code point, so c is already right.
    if (byte >= 0x80 && byte < 0xA0) {
      if (kHigh[byte - 0x80] == 0) continue;
      c = kHigh[byte - 0x80];
    }
    std::string utf8;
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      // Encoded by hand so that the expected input owes nothing to the code under test. U+00F1
      // gives C3 B1 here, and U+20AC gives E2 82 AC below. Three bytes are enough, since the
      // largest value in the table is 0x2122.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    std::size_t replaced = 0;
    EXPECT_EQ(Utf8ToWindows1252(utf8, replaced), std::string(1, static_cast<char>(byte)))
        << "byte " << byte;
    // Byte 0x3F is itself a question mark, so there only the count tells a kept character from a
    // replaced one.
    EXPECT_EQ(replaced, 0u);
  }
}

}  // namespace
}  // namespace vialtrex
