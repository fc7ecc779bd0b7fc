// What the hardening tests compare: every file under a folder, by its
// path relative to the folder, with its bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "testkit/temp_folder.h"

namespace vialtrex::testing {

using Snapshot = std::map<std::string, std::string>;

// Every regular file below `folder` (links not followed) by its path with
// "/", the sources at the top level left out when `outputsOnly`.
inline Snapshot TakeSnapshot(const std::string& folder, bool outputsOnly = true) {
  Snapshot files;
  namespace stdfs = std::filesystem;
  for (const auto& entry : stdfs::recursive_directory_iterator(FsPath(folder))) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = stdfs::relative(entry.path(), FsPath(folder)).generic_string();
    if (outputsOnly && relative.find('/') == std::string::npos) continue;
    files[relative] = ReadBytes(Utf8(entry.path()));
  }
  return files;
}

// Temporary files left in an output folder.
inline std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FsPath(folder))) {
    const std::string name = Utf8(entry.path().filename());
    if (name.rfind(".vialtrex-", 0) == 0) found.push_back(Utf8(entry.path()));
  }
  return found;
}

}  // namespace vialtrex::testing
