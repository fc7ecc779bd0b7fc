// Opening where an entry can be a FIFO and files carry permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "conversion/opening.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

// Opens `content` written as `name` in a fresh folder with the given command.
struct Opened {
  TempFolder folder;
  Workspace ws;
  OpenResult result;
};

TEST(Open, AFifoIsNeverReadSoNothingHangs) {
  Opened o;
  const std::string fifo = o.folder.path() + "pipe.rte";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(OpenRouteFile(o.ws, fifo).status, OpenStatus::NotAFile);
}

// A private source must not turn readable by others through its copy,
// which starts as any new file does; nor does the copy open anything up.
TEST(Open, TheCopyIsNoMoreOpenToOthersThanItsSource) {
  const std::string content = "OziExplorer Waypoint File Version 1.1\nWGS 84\n";
  for (const mode_t source : {mode_t{0600}, mode_t{0640}, mode_t{0444}}) {
    Opened o;
    const std::string path = o.folder.Write("p.wpt", content);
    ASSERT_EQ(::chmod(path.c_str(), source), 0);
    InitTables(o.ws);
    OpenWaypointFile(o.ws, path);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat copy {};
    ASSERT_EQ(::stat((o.folder.path() + "Ozi/p.wpt").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 0777, source & (0666 & ~mask)) << std::oct << source;
    EXPECT_EQ(o.folder.Read("Ozi/p.wpt"), content);
  }
}

// An output written over an older one keeps that one's permissions, on the
// unnamed files of the host and through named temporaries alike: a user
// who made it private, or opened it to the group, finds it so after every
// conversion. The copy of a source that changed keeps its older copy's
// permissions too, narrowed to the source's.
TEST(Open, AReplacedOutputKeepsThePermissionsOfTheFileItReplaces) {
  const std::string text =
      "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
      "   1,Cima, 40.500000, -3.250000,38986.6973959, 0, 1, 3, 0, 65535,nota, 0, 0, 0, -777, 6, "
      "0,17\r\n";
  testing::FailingFileSystem named([](testing::Call, const std::string&) { return false; });
  for (FileSystem* fs : {&HostFileSystem(), static_cast<FileSystem*>(&named)}) {
    for (const mode_t older : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0604}}) {
      SCOPED_TRACE(std::string(fs == &named ? "named" : "host") + " " + std::to_string(older));
      TempFolder folder;
      const std::string path = folder.Write("p.wpt", text);
      Workspace first(*fs);
      InitTables(first);
      ASSERT_EQ(OpenWaypointFile(first, path).status, OpenStatus::Converted);
      for (const char* output : {"Compe/p.wpt", "Ozi/p.wpt"}) {
        ASSERT_EQ(::chmod((folder.path() + output).c_str(), older), 0);
      }
      folder.Write("p.wpt", text + text.substr(text.rfind("   1,")));
      Workspace second(*fs);
      InitTables(second);
      ASSERT_EQ(OpenWaypointFile(second, path).status, OpenStatus::Converted);

      struct stat output {};
      struct stat copy {};
      struct stat source {};
      ASSERT_EQ(::stat((folder.path() + "Compe/p.wpt").c_str(), &output), 0);
      ASSERT_EQ(::stat((folder.path() + "Ozi/p.wpt").c_str(), &copy), 0);
      ASSERT_EQ(::stat(path.c_str(), &source), 0);
      EXPECT_EQ(output.st_mode & 0777, older);
      EXPECT_EQ(copy.st_mode & 0777, older & source.st_mode);
      EXPECT_EQ(folder.Read("Ozi/p.wpt"), text + text.substr(text.rfind("   1,")));
    }
  }
}

}  // namespace
}  // namespace vialtrex
