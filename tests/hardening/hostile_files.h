// What the hostile-file tests of every host share: the command line run in
// process, the tree it leaves, the file heads, and the test of entries that
// are no regular file, whose cases each host gives its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert.h"
#include "testkit/temp_folder.h"

namespace vialtrex::hostile {

struct CliRun {
  int code;
  std::string out, err;
};

inline CliRun Convert(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err);
  return {code, out.str(), err.str()};
}

// Every path below `folder` with "/", folders with a trailing "/".
inline std::vector<std::string> Tree(const std::string& folder) {
  namespace stdfs = std::filesystem;
  std::vector<std::string> paths;
  const stdfs::path root = testing::FsPath(folder);
  for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
    const std::u8string name = stdfs::relative(entry.path(), root).generic_u8string();
    std::string relative(name.begin(), name.end());
    if (entry.is_directory() && !entry.is_symlink()) relative += "/";
    paths.push_back(relative);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

inline const std::string kOziWaypointHeader =
    testing::CrLf({"OziExplorer Waypoint File Version 1.1", "WGS 84", "Reserved 2", "garmin"});
inline const std::string kOziRouteHeader =
    testing::CrLf({"OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1", "Reserved 2"});

inline std::string RoutePoint(const std::string& route, const std::string& name) {
  return "W," + route + ",1,1," + name +
         ",40.5,-3.25,38986.6973959, 0, 0, 3,         0,     65535,, 0, 0\r\n";
}

// Entries named like inputs that are no regular file: named on the command
// line they are refused with a message; in a folder batch they are passed
// over; nothing ever blocks reading them.
struct EntryCase {
  const char* label;
  const char* name;
  std::function<void(const std::string& folder, const std::string& path)> make;
};

inline void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

class NotAFile : public ::testing::TestWithParam<EntryCase> {};

}  // namespace vialtrex::hostile
