// vialtrex-convert run in the test's own process, and what it left in a
// folder: the end-to-end cases read a conversion through these.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert.h"
#include "core/filesystem.h"

namespace vialtrex::testing {

struct CliRun {
  int code;
  std::string out, err;
};

inline CliRun Convert(std::vector<std::string> args, FileSystem& fs = HostFileSystem()) {
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err, fs);
  return {code, out.str(), err.str()};
}

// Every path below `root`, relative to it, sorted.
inline std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    names.push_back(entry.path().string().substr(root.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vialtrex::testing
