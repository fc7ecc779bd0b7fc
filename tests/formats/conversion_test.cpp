// Converts every fixture of tests/data through the command line in a fresh
// folder and compares every file left beside the source, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "cli/convert.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::Utf8;

// Keys each file by its path below root, with forward slashes on every platform. The map sorts
// them, whatever order the iterator gives. Folders are not recorded, so an empty one does not
// count. A missing root makes the iterator throw, so a fixture needs its expected folder even when
// it holds no files.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(Utf8(entry.path()));
    }
  }
  return files;
}

class Conversion : public ::testing::TestWithParam<std::string> {};

TEST_P(Conversion, WritesExactlyTheExpectedFiles) {
  const fs::path fixture = fs::path(VIALTREX_TEST_DATA) / GetParam();
  TempFolder folder;
  std::vector<std::string> args;
  // The converter writes beside its source, so the inputs are copied first to keep results out of
  // the test data.
  for (const auto& entry : fs::directory_iterator(fixture / "input")) {
    const std::string name = Utf8(entry.path().filename());
    fs::copy_file(entry.path(), testing::FsPath(folder.path() + name));
    args.push_back(folder.path() + name);
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunConvert(args, out, err), 0) << err.str();

  std::map<std::string, std::string> produced = FilesUnder(testing::FsPath(folder.path()));
  // The copied inputs lie among the results and are taken out before the comparison.
  for (const std::string& arg : args) produced.erase(Utf8(testing::FsPath(arg).filename()));
  const std::map<std::string, std::string> expected = FilesUnder(fixture / "expected");

  std::vector<std::string> producedNames, expectedNames;
  for (const auto& [name, bytes] : produced) producedNames.push_back(name);
  for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
  // Stops on a missing or extra name. Past this point both maps have the same keys, so
  // produced[name] below never inserts an empty entry.
  ASSERT_EQ(producedNames, expectedNames);
  for (const auto& [name, bytes] : expected) {
    EXPECT_EQ(produced[name], bytes) << name;
  }
}

// Each value is a folder under VIALTREX_TEST_DATA; a new fixture runs only once it is listed here.
INSTANTIATE_TEST_SUITE_P(Fixtures, Conversion,
                         ::testing::Values("ozi_route_crlf", "ozi_route_lf", "compe_route",
                                           "ozi_waypoints", "compe_waypoints", "empty_ozi_route",
                                           "empty_ozi_waypoints", "empty_compe_route",
                                           "empty_compe_waypoints", "ozi_fixed_width", "compe_utf8",
                                           "compe_utm", "ozi_track", "compe_track", "ozi_map",
                                           "compe_map"));

}  // namespace
}  // namespace vialtrex
