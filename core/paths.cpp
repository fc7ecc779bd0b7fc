#include "core/paths.h"

#include "core/filesystem.h"

namespace vialtrex {

PathParts SplitPath(std::string_view path) {
#ifdef _WIN32
  const std::size_t cut = path.find_last_of("\\:");
#else
  const std::size_t cut = path.rfind(kSeparator);
#endif
  if (cut == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

}  // namespace vialtrex
