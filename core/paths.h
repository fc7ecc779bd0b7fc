#pragma once

#include <string>
#include <string_view>

namespace vialtrex {

// The folder of a path up to and including its last separator, and the
// name after it. A path without a separator is all name. On Windows both
// "\" and "/" separate folders and a drive's colon ends its folder part,
// so "C:x.rte" is x.rte in the folder "C:".
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts SplitPath(std::string_view path);

bool IsSeparator(char c);

// True for a path the host would look up from the process's current
// folder, which the caller may then put in front of it. Not so for a path
// from the root, nor on Windows for a drive letter ("C:\x", and "C:x",
// which that drive's own current folder resolves), a rooted "\x" or a
// "\\server\share" name.
bool NeedsCurrentFolder(std::string_view path);

}  // namespace vialtrex
