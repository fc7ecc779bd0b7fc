// The host's unnamed files (O_TMPFILE on Linux): outputs that have no name
// until the commit gives them one, so a crash before then leaves nothing of
// them behind and a new output costs no temporary name.
#pragma once

#include <memory>
#include <string>

#include "core/filesystem.h"

namespace vialtrex {

// As FileSystem::CreateUnnamed. Each file holds a descriptor until it is
// named; at most half the process's descriptors are held so, and past that
// `out` stays empty, so whatever else the program opens (the window, the
// sources of a batch) still has room.
IoResult CreateUnnamedFile(const std::string& folder, std::unique_ptr<UnnamedFile>& out);

}  // namespace vialtrex
