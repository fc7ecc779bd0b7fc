#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"

namespace vialtrex {

constexpr std::size_t kMaxFolderFiles = 500;

// Wildcard match of "*" and "?", without regard to ASCII case. "*.*"
// matches every name, as on the hosts these files come from. Patterns
// joined by ";" match a name that any of them matches.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Fills `list` with the names of the regular files of `folder` that match
// `pattern`, passing over the host's hidden files and anything else; the names in
// ascending byte order, at most 500, so a batch is repeatable. An empty
// folder means the program's own, an empty pattern "*.*". False, with the
// list empty, when nothing matched. The matching files past the 500 go to
// `leftOut`, when given, in the same order, so that a batch can say which
// it did not convert.
bool ListFolder(Workspace& ws, std::string folder, std::string pattern,
                std::vector<std::string>& list, std::vector<std::string>* leftOut = nullptr);

}  // namespace vialtrex
