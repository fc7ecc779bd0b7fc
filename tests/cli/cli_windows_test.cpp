// The command line with Windows names: drive letters, either separator, and
// names beyond Windows-1252.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

const std::string kOziWaypoints =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
    "1,Cumbre,40.4165,-3.70379,38986.6974105, 0, 0, 3,         0,     65535,Mirador, 0, 0\r\n";

int Convert(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err);
  EXPECT_EQ(err.str(), "");
  return code;
}

// Run with the temporary folder as the current one.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(testing::FsPath(folder.path()));
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  TempFolder folder;

 private:
  std::filesystem::path previous_;
};

// "C:r.wpt" is r.wpt in drive C:'s current folder and "\x\r.wpt" starts at
// the current drive's root: neither gets the current folder put in front,
// and the outputs land beside the source.
TEST_F(InFolder, DriveRelativeAndRootedNamesFindTheirFolder) {
  folder.Write("d.wpt", kOziWaypoints);
  folder.Write("r.wpt", kOziWaypoints);
  const std::string drive = folder.path().substr(0, 2);  // "C:"
  ASSERT_EQ(drive[1], ':');
  EXPECT_EQ(Convert({drive + "d.wpt"}), 0);
  EXPECT_TRUE(folder.Exists("Compe/d.wpt"));
  EXPECT_EQ(Convert({folder.path().substr(2) + "r.wpt"}), 0);
  EXPECT_TRUE(folder.Exists("Compe/r.wpt"));
}

TEST(CliWindows, ForwardSlashesSeparateFoldersToo) {
  TempFolder folder;
  folder.Write("a.wpt", kOziWaypoints);
  folder.MakeFolder("sub");
  folder.Write("sub/b.wpt", kOziWaypoints);
  std::string slashed = folder.path();
  for (char& c : slashed) c = c == '\\' ? '/' : c;
  EXPECT_EQ(Convert({"--all", slashed + "none.wpt"}), 0);
  EXPECT_TRUE(folder.Exists("Compe/a.wpt"));
  EXPECT_EQ(Convert({slashed + "sub\\b.wpt"}), 0);
  EXPECT_TRUE(folder.Exists("sub/Compe/b.wpt"));
}

TEST(CliWindows, NamesBeyondWindows1252Open) {
  TempFolder folder;
  for (const std::string name : {"Ruta \xC3\xB1\xE2\x82\xAC.wpt",                     // ñ€
                                 "\xCE\x94\xCE\xB9\xCE\xB1\xCE\xB4.wpt",              // Διαδ
                                 "\xE8\xB7\xAF\xE7\xBA\xBF \xF0\x9F\x97\xBA.wpt"}) {  // 路线 🗺
    SCOPED_TRACE(name);
    EXPECT_EQ(Convert({folder.Write(name, kOziWaypoints)}), 0);
    EXPECT_EQ(folder.Read("Ozi/" + name), kOziWaypoints);
    EXPECT_TRUE(folder.Exists("Compe/" + name));
  }
}

}  // namespace
}  // namespace vialtrex
