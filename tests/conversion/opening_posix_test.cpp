// Opening where an entry can be a FIFO and files carry permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "conversion/opening.h"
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

}  // namespace
}  // namespace vialtrex
