// Windows paths and names: both separators, drive letters, the characters
// and names the system reserves, and route numbers decoded from the
// files' code page.
#include <gtest/gtest.h>

#include "core/host.h"
#include "core/paths.h"

namespace vialtrex {
namespace {

TEST(WindowsPaths, SplitAtEitherSeparatorOrADrivesColon) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // The separator stays with the folder, so folder and name joined give the path back. C:x.rte has
  // no separator and is cut after the colon.
  for (const Case& c : {Case{"C:\\Rutas\\Ruta1.rte", "C:\\Rutas\\", "Ruta1.rte"},
                        Case{"C:/Rutas/Ruta1.rte", "C:/Rutas/", "Ruta1.rte"},
                        Case{"C:\\Rutas/sub\\r.rte", "C:\\Rutas/sub\\", "r.rte"},
                        Case{"C:x.rte", "C:", "x.rte"}, Case{"C:\\x.rte", "C:\\", "x.rte"},
                        Case{"\\\\server\\share\\r.rte", "\\\\server\\share\\", "r.rte"},
                        Case{"r.rte", "", "r.rte"}}) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
}

TEST(WindowsPaths, OnlyPlainRelativeNamesNeedTheCurrentFolder) {
  for (const char* path : {"r.rte", "sub\\r.rte", "sub/r.rte", ".\\r.rte", "..\\r.rte", ""}) {
    EXPECT_TRUE(NeedsCurrentFolder(path)) << path;
  }
  // C:r.rte and \r.rte are not full paths, yet they already start from a drive or a root, so the
  // current folder cannot go in front of them.
  for (const char* path : {"C:\\r.rte", "c:/r.rte", "C:r.rte", "\\r.rte", "/r.rte",
                           "\\\\server\\share\\r.rte", "//server/share/r.rte"}) {
    EXPECT_FALSE(NeedsCurrentFolder(path)) << path;
  }
}

TEST(WindowsNames, RouteNumbersWindowsRefuses) {
  // A reserved name is refused in either letter case and with an extension, even with a blank
  // before the dot, as in CON .x. The bytes C2 B9 after COM are a superscript one in UTF-8.
  for (const char* piece :
       {"a:b",  "a*",   "?",       "\"1\"",  "<1>",         "1|2",  "a/b", "a\\b",
        "1.",   "1 ",   "..",      "CON",    "con",         "Nul",  "PRN", "AUX",
        "COM1", "lpt9", "NUL.txt", "CON .x", "COM\xC2\xB9", "a\x01"}) {
    EXPECT_NE(HostNameProblem(piece), "") << piece;
  }
  // Near misses that must pass: COM10 only begins like COM1, and a leading dot is accepted where a
  // trailing one is not.
  for (const char* piece :
       {"1", "R\xC3\x91", ".1", "a.b", "x y", "CONSOLE", "COM", "COM10", "LPT0x", "1-2", "a,b"}) {
    EXPECT_EQ(HostNameProblem(piece), "") << piece;
  }
  EXPECT_EQ(HostNameProblem("a:b"), "contiene «:», que Windows no admite en un nombre de fichero");
}

TEST(WindowsNames, RouteNumbersAreDecodedAsWindows1252) {
  // One byte in, UTF-8 out: D1 becomes C3 91. Byte 80 is the euro sign in this code page but a
  // control character in Latin-1, so the next line tells the two apart.
  EXPECT_EQ(HostNamePiece("R\xD1"), "R\xC3\x91");                // Ñ
  EXPECT_EQ(HostNamePiece("\x80\xBA"), "\xE2\x82\xAC\xC2\xBA");  // € º
  EXPECT_EQ(HostNamePiece("12"), "12");
  EXPECT_EQ(HostNamePiece(""), "");
}

}  // namespace
}  // namespace vialtrex
