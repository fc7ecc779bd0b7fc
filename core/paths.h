#pragma once

#include <string>
#include <string_view>

namespace vialtrex {

// The folder of a path up to and including its last separator, and the
// name after it. A path without a separator is all name.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts SplitPath(std::string_view path);

}  // namespace vialtrex
