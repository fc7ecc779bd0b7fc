// POSIX paths and names: only "/" separates, and names are the file's bytes.
#include <gtest/gtest.h>

#include "core/host.h"
#include "core/paths.h"

namespace vialtrex {
namespace {

TEST(PosixPaths, ABackslashOrAColonIsPartOfTheName) {
  EXPECT_EQ(SplitPath("/a/C:\\x.rte").folder, "/a/");
  EXPECT_EQ(SplitPath("/a/C:\\x.rte").name, "C:\\x.rte");
  EXPECT_TRUE(NeedsCurrentFolder("C:\\x.rte"));
  EXPECT_FALSE(NeedsCurrentFolder("/x.rte"));
}

TEST(PosixNames, RouteNumbersKeepTheirBytes) {
  EXPECT_EQ(HostNamePiece("R\xD1"), "R\xD1");
  for (const char* piece : {"a:b", "CON", "1.", "?"})
    EXPECT_EQ(HostNameProblem(piece), "") << piece;
  for (const char* piece : {"a/b", "a\\b", "a\x01"}) EXPECT_NE(HostNameProblem(piece), "") << piece;
}

}  // namespace
}  // namespace vialtrex
