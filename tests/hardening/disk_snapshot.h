// What the hardening tests compare: every file under a folder, by its
// path relative to the folder, with its bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "testkit/temp_folder.h"

namespace vialtrex::testing {

using Snapshot = std::map<std::string, std::string>;

// Every regular file below `folder` (links not followed), the sources at
// the top level left out when `outputsOnly`.
inline Snapshot TakeSnapshot(const std::string& folder, bool outputsOnly = true) {
  Snapshot files;
  namespace stdfs = std::filesystem;
  for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = stdfs::relative(entry.path(), folder).string();
    if (outputsOnly && relative.find('/') == std::string::npos) continue;
    files[relative] = ReadBytes(entry.path().string());
  }
  return files;
}

// Temporary files left in an output folder.
inline std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".vialtrex-", 0) == 0) found.push_back(entry.path().string());
  }
  return found;
}

}  // namespace vialtrex::testing
