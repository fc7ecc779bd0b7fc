// Folder listing where entries can be FIFOs and links, names differ by
// case alone and a leading dot hides a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/folder_list.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

TEST(ListFolder, ListsOnlyVisibleRegularFilesInByteOrder) {
  TempFolder folder;
  for (const char* name : {"b.rte", "A.RTE", "a.rte", ".hidden.rte", "c.wpt"})
    folder.Write(name, "");
  folder.MakeFolder("dir.rte");
  ASSERT_EQ(::mkfifo((folder.path() + "pipe.rte").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("b.rte", (folder.path() + "link.rte").c_str()), 0);
  ASSERT_EQ(::symlink("loop.rte", (folder.path() + "loop.rte").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (folder.path() + "dangling.rte").c_str()), 0);

  Workspace ws;
  std::vector<std::string> list{"stale"};
  EXPECT_TRUE(ListFolder(ws, folder.path(), "*.rte", list));
  EXPECT_EQ(list, (std::vector<std::string>{"A.RTE", "a.rte", "b.rte", "link.rte"}));
  EXPECT_EQ(ws.SearchPattern, folder.path() + "*.rte");
}

}  // namespace
}  // namespace vialtrex
