// Hostile inputs where names are bytes, entries can be FIFOs and links,
// and only "/" separates folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "hardening/hostile_files.h"

namespace vialtrex::hostile {
namespace {

using testing::TempFolder;

// Each byte as a route number: separators are refused and reported, bytes
// that trimming removes leave an empty number, every other byte names a file.
TEST(HostileFiles, EveryByteAsARouteNumber) {
  TempFolder folder;
  std::string content = kOziRouteHeader + "R,1,uno\r\n" + RoutePoint("1", "P");
  for (int b = 1; b < 256; ++b) {
    if (b == '\n' || b == '\r' || b == ',') continue;
    const std::string number(1, static_cast<char>(b));
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P");
  }
  const CliRun run = Convert({folder.Write("x.rte", content)});
  EXPECT_EQ(run.code, 1);
  std::vector<std::string> expected = {"x.wpt", "x_R.rte"};
  for (int b = 33; b < 256; ++b) {
    if (b == ',' || b == '/' || b == '\\') continue;
    expected.push_back("x_R" + std::string(1, static_cast<char>(b)) + ".rte");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "Compe")) {
    ASSERT_TRUE(entry.is_regular_file()) << entry.path();
    written.push_back(entry.path().filename().string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);
  EXPECT_NE(run.err.find("«" + folder.path() + "Compe/x_R/.rte»"), std::string::npos);
  EXPECT_NE(run.err.find("«" + folder.path() + "Compe/x_R\\.rte»"), std::string::npos);
}

// A terabyte of nothing (a sparse file, as `truncate -s 1T` makes): more
// than the host could hold, refused before a byte of it is read, as an
// unreadable file is, with its name and size; nothing is written.
TEST(HostileFiles, AFileLargerThanMemoryIsRefusedWithItsSize) {
  TempFolder folder;
  const std::string big = folder.Write("big.wpt", "");
  ASSERT_EQ(::truncate(big.c_str(), std::int64_t{1} << 40), 0);
  const CliRun run = Convert({big});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("No se pudo leer el fichero «" + big +
                         "»: ocupa 1 099 511 627 776 bytes (1,0 TiB), más de lo que"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{"big.wpt"});
}

// Route numbers that would name a file elsewhere write nothing, even where
// the folder they point into exists, and are reported.
TEST(HostileFiles, RouteNumbersThatLeaveTheFolder) {
  TempFolder folder;
  folder.MakeFolder("Compe/x_R..");
  std::string content = kOziRouteHeader;
  for (const std::string number : {"1", "../x", "a/b", "\\..\\x", "..", "2"}) {
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P");
  }
  const CliRun run = Convert({folder.Write("x.rte", content)});
  EXPECT_EQ(run.code, 1);
  std::vector<std::string> expected = {
      "Compe/",         "Compe/x.wpt", "Compe/x_R...rte", "Compe/x_R../", "Compe/x_R1.rte",
      "Compe/x_R2.rte", "Ozi/",        "Ozi/x.rte",       "Ozi/x.wpt",    "x.rte"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Tree(folder.path()), expected);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "Compe/x_R.."));
  for (const std::string shown :
       {"Compe/x_R../x.rte»", "Compe/x_Ra/b.rte»", "Compe/x_R\\..\\x.rte»"}) {
    EXPECT_NE(run.err.find(shown), std::string::npos) << shown << "\n" << run.err;
  }
  EXPECT_NE(run.err.find("el número de ruta contiene una barra"), std::string::npos);
}

// An older output that is a link is replaced by a file; what it pointed at
// is never written through.
TEST(HostileFiles, AnOlderOutputThatIsALinkIsReplacedNotFollowed) {
  TempFolder folder;
  TempFolder elsewhere;
  const std::string victim = elsewhere.Write("victim.txt", "untouched");
  folder.MakeFolder("Compe");
  std::filesystem::create_symlink(victim, folder.path() + "Compe/l.wpt");
  const CliRun run = Convert({folder.Write("l.wpt", kOziWaypointHeader + "1,P,1.5,2.5\r\n")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(elsewhere.Read("victim.txt"), "untouched");
  EXPECT_FALSE(std::filesystem::is_symlink(folder.path() + "Compe/l.wpt"));
  EXPECT_NE(folder.Read("Compe/l.wpt").find("W  P_____ A"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    PosixEntries, NotAFile,
    ::testing::Values(EntryCase{"fifo", "x.rte",
                                [](const std::string&, const std::string& path) {
                                  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                }},
                      EntryCase{"link_to_itself", "loop.rte",
                                [](const std::string&, const std::string& path) {
                                  std::filesystem::create_symlink(path, path);
                                }},
                      EntryCase{"link_loop", "ida.wpt",
                                [](const std::string& folder, const std::string& path) {
                                  std::filesystem::create_symlink(folder + "vuelta.wpt", path);
                                  std::filesystem::create_symlink(path, folder + "vuelta.wpt");
                                }},
                      EntryCase{"dangling_link", "nada.rte",
                                [](const std::string& folder, const std::string& path) {
                                  std::filesystem::create_symlink(folder + "no-such-file", path);
                                }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vialtrex::hostile
