// The command-line converter, apart from the process so tests can run it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/filesystem.h"

namespace vialtrex {

// Exit codes: 0 all read and written, 1 an input or output failed, 2 usage.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileSystem& fs = HostFileSystem());

}  // namespace vialtrex
