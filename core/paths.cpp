/*
 * Splits paths and tells relative ones from rooted ones by their text alone, without asking the
 * file system, under separate rules for Windows and other hosts.
 */
#include "core/paths.h"

namespace vialtrex {

#ifdef _WIN32
namespace {
bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

PathParts SplitPath(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/:");
  if (cut == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

bool NeedsCurrentFolder(std::string_view path) {
  // Tested first, since an empty path has no path[0] to read.
  if (path.empty()) return true;
  if (IsSeparator(path[0])) return false;
  return !(path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':');
}
#else
bool IsSeparator(char c) { return c == '/'; }

PathParts SplitPath(std::string_view path) {
  const std::size_t cut = path.rfind('/');
  if (cut == std::string_view::npos) return {"", std::string(path)};
  // The separator stays with the folder, so folder + name gives back the path: "/a/b.wpt" cuts at
  // 2 into "/a/" and "b.wpt", and "/a/" leaves an empty name.
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

bool NeedsCurrentFolder(std::string_view path) { return path.empty() || path[0] != '/'; }
#endif

}  // namespace vialtrex
