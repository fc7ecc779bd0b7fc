// Every seed of the fuzz corpus and every input a fuzzer once found a
// fault with goes through the same checks as under the fuzzer, in each
// build, sanitizers included.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/harness.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using fuzz::Target;

struct Family {
  const char* folder;
  Target target;
};

constexpr Family kFamilies[] = {{"route", Target::Route}, {"waypoint", Target::Waypoint},
                                {"track", Target::Track}, {"gpx", Target::Gpx},
                                {"map", Target::Map},     {"convert", Target::Convert}};

void ReplayFolder(const std::string& folder, Target target) {
  if (!std::filesystem::is_directory(folder)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = testing::ReadBytes(testing::Utf8(entry.path()));
    EXPECT_EQ(fuzz::RunOne(target, bytes), "") << entry.path();
  }
}

TEST(FuzzReplay, PastFindingsStayFixed) {
  for (const Family& family : kFamilies) {
    ReplayFolder(std::string(VIALTREX_FUZZ_DIR) + "/regressions/" + family.folder, family.target);
  }
}

TEST(FuzzReplay, SeedsKeepEveryRule) {
  for (const Family& family : kFamilies) {
    ReplayFolder(std::string(VIALTREX_FUZZ_DIR) + "/corpus/" + family.folder, family.target);
  }
}

// The fixtures' inputs, each through every open procedure.
TEST(FuzzReplay, FixturesKeepEveryRule) {
  const std::string data = VIALTREX_TEST_DATA;
  if (!std::filesystem::is_directory(data)) GTEST_SKIP() << "no fixtures";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file() || entry.path().parent_path().filename() != "input") continue;
    const std::string bytes = testing::ReadBytes(testing::Utf8(entry.path()));
    EXPECT_EQ(fuzz::RunOne(Target::Route, bytes), "") << entry.path();
    EXPECT_EQ(fuzz::RunOne(Target::Waypoint, bytes), "") << entry.path();
    EXPECT_EQ(fuzz::RunOne(Target::Track, bytes), "") << entry.path();
    EXPECT_EQ(fuzz::RunOne(Target::Gpx, bytes), "") << entry.path();
    EXPECT_EQ(fuzz::RunOne(Target::Map, bytes), "") << entry.path();
  }
}

}  // namespace
}  // namespace vialtrex
