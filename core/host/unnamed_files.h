// The host's unnamed files (O_TMPFILE on Linux): outputs that have no name
// until the commit gives them one, so thousands of them cost no temporary
// name and rename each, and a crash leaves none of them behind. The small
// ones are created and filled on other threads while the converter formats
// the next; where the system has no such files, Create gives none.
#pragma once

#include <memory>
#include <string>

#include "core/filesystem.h"

namespace vialtrex {

class UnnamedFiles {
 public:
  UnnamedFiles();
  ~UnnamedFiles();
  UnnamedFiles(const UnnamedFiles&) = delete;
  UnnamedFiles& operator=(const UnnamedFiles&) = delete;

  // As FileSystem::CreateUnnamed; called from one thread at a time.
  IoResult Create(const std::string& folder, std::unique_ptr<UnnamedFile>& out);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace vialtrex
