/*
 * Checks name matching on plain strings, then folder listing on real temporary folders. A listing
 * case passes a folder, a workspace and a list to ListFolder and looks at up to three results: the
 * returned flag, the list and the search pattern left in the workspace. Each listing case makes
 * its own workspace, so no state passes between them.
 */
#include "core/folder_list.h"

#include <gtest/gtest.h>

#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

TEST(MatchesPattern, IgnoresCaseAndKnowsTheWildcards) {
  EXPECT_TRUE(MatchesPattern("RUTA.RTE", "*.rte"));
  EXPECT_TRUE(MatchesPattern("a.rte", "?.rte"));
  EXPECT_FALSE(MatchesPattern("ab.rte", "?.rte"));
  EXPECT_FALSE(MatchesPattern("a.rtex", "*.rte"));
  EXPECT_FALSE(MatchesPattern("a.wpt", "*.rte"));
  EXPECT_TRUE(MatchesPattern("noextension", "*.*"));
  EXPECT_TRUE(MatchesPattern("x.rte.rte", "*.rte"));
}

TEST(ListFolder, KeepsTheFirst500) {
  TempFolder folder;
  // One file more than the list keeps: 000.wpt to 500.wpt. Three digits make byte order and number
  // order agree, so 500.wpt is the one left out.
  for (int i = 0; i < 501; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.wpt", i);
    folder.Write(name, "");
  }
  Workspace ws;
  std::vector<std::string> list;
  EXPECT_TRUE(ListFolder(ws, folder.path(), "*.wpt", list));
  ASSERT_EQ(list.size(), 500u);
  EXPECT_EQ(list.back(), "499.wpt");
}

TEST(ListFolder, NothingMatchingOrNoFolderGivesFalseAndAnEmptyList) {
  TempFolder folder;
  folder.Write("a.wpt", "");
  Workspace ws;
  // The stale entry must go even when the call returns false.
  std::vector<std::string> list{"stale"};
  EXPECT_FALSE(ListFolder(ws, folder.path(), "*.rte", list));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(ListFolder(ws, folder.path() + testing::Native("missing/"), "*.rte", list));
  EXPECT_TRUE(ListFolder(ws, folder.path(), "", list));  // every ordinary file
  EXPECT_EQ(list, std::vector<std::string>{"a.wpt"});
}

TEST(ListFolder, AnEmptyFolderMeansTheProgramsOwn) {
  Workspace ws;
  std::vector<std::string> list;
  ListFolder(ws, "", "*.nothing-here", list);
  EXPECT_EQ(ws.SearchPattern, ws.fs.ExecutableFolder() + "*.nothing-here");
}

}  // namespace
}  // namespace vialtrex
