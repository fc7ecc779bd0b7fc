/*
 * Chooses a folder's files by wildcard. ListFolder sorts the names before it applies the limit, so
 * the same folder content gives the same selection whatever order the host lists it in.
 */
#include "core/folder_list.h"

#include <algorithm>

namespace vialtrex {

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Several patterns, as a file dialog takes them: any one may match.
  if (const std::size_t cut = pattern.find(';'); cut != std::string_view::npos) {
    return MatchesPattern(name, pattern.substr(0, cut)) ||
           MatchesPattern(name, pattern.substr(cut + 1));
  }
  // Needed apart, since the loop below would ask for a dot in the name.
  if (pattern == "*.*") return true;
  std::size_t n = 0, p = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it. For
      // "*.rte" and "a.r.rte", ".r" matches first, then fails at the second dot, and the star
      // grows to "a.r".
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool ListFolder(Workspace& ws, std::string folder, std::string pattern,
                std::vector<std::string>& list, std::vector<std::string>* leftOut) {
  if (folder.empty()) folder = ws.fs.ExecutableFolder();
  if (pattern.empty()) pattern = "*.*";
  ws.SearchPattern = folder + pattern;
  list.clear();
  if (leftOut != nullptr) leftOut->clear();

  std::vector<std::string> names;
  if (!ws.fs.ListNames(folder, names)) return false;
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    const bool full = list.size() == kMaxFolderFiles;
    // Without `leftOut` nothing past the limit is wanted, which spares the remaining host calls.
    if (full && leftOut == nullptr) break;
    if (!MatchesPattern(name, pattern)) continue;
    if (ws.fs.Kind(folder + name) != EntryKind::RegularFile) continue;
    (full ? *leftOut : list).push_back(std::move(name));
  }
  return !list.empty();
}

}  // namespace vialtrex
