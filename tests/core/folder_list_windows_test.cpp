// Folder listing where the hidden and system attributes hide a file and a
// leading dot does not.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/folder_list.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

void SetAttributes(const std::string& path, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(testing::FsPath(path).c_str(), attributes)) << path;
}

TEST(ListFolder, PassesOverHiddenAndSystemFilesAndFolders) {
  TempFolder folder;
  for (const char* name : {"b.rte", "A.RTE", ".dot.rte", "oculto.rte", "sistema.rte", "c.wpt"})
    folder.Write(name, "");
  folder.MakeFolder("dir.rte");
  SetAttributes(folder.path() + "oculto.rte", FILE_ATTRIBUTE_HIDDEN);
  SetAttributes(folder.path() + "sistema.rte", FILE_ATTRIBUTE_SYSTEM);

  Workspace ws;
  std::vector<std::string> list{"stale"};
  EXPECT_TRUE(ListFolder(ws, folder.path(), "*.rte", list));
  EXPECT_EQ(list, (std::vector<std::string>{".dot.rte", "A.RTE", "b.rte"}));
  EXPECT_EQ(ws.SearchPattern, folder.path() + "*.rte");
}

}  // namespace
}  // namespace vialtrex
