#include "core/output_names.h"

#include <algorithm>

namespace vialtrex {

namespace {

// Paths compared without regard to the case of their letters: Windows,
// and the FAT cards GPS units use, take Sierra.wpt and sierra.wpt, or
// Peñalara.rte and PEÑALARA.wpt, for one file; where they are two, the
// second name only adds to it. Paths are UTF-8: besides ASCII, the
// capitals of Latin-1 (À to Þ but ×, two bytes from C3 80 to C3 9E) are
// folded, which covers the names of Spanish and the other western
// European languages.
std::string Folded(std::string path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte >= 'A' && byte <= 'Z') {
      path[i] = static_cast<char>(byte - 'A' + 'a');
    } else if (byte == 0xC3 && i + 1 < path.size()) {
      const auto next = static_cast<unsigned char>(path[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97)
        path[i + 1] = static_cast<char>(next + 0x20);
      ++i;
    }
  }
  return path;
}

std::string SourcePath(const PathParts& source) { return Folded(source.folder + source.name); }

// The last three characters of the source's name in small letters: "wpt"
// for Sierra.WPT, so that the second name does not hang on how the user
// spelt the extension.
std::string OwnExtension(const PathParts& source) {
  return Folded(
      source.name.substr(source.name.size() - std::min<std::size_t>(3, source.name.size())));
}

}  // namespace

bool TakenByAnotherInput(const Workspace& ws, const PathParts& source, const std::string& path) {
  const auto found = ws.CommandOutputs.find(Folded(path));
  return found != ws.CommandOutputs.end() && found->second != SourcePath(source);
}

bool ClaimedFor(const Workspace& ws, const PathParts& source, const std::string& path) {
  const auto found = ws.CommandOutputs.find(Folded(path));
  return found != ws.CommandOutputs.end() && found->second == SourcePath(source);
}

std::string ClaimOutputName(Workspace& ws, const PathParts& source, const std::string& folder,
                            std::string_view base, std::string_view tail) {
  std::string path = folder;
  path += base;
  path += tail;
  if (TakenByAnotherInput(ws, source, path)) {
    std::string other = folder;
    other += base;
    other += '_';
    other += OwnExtension(source);
    other += tail;
    if (TakenByAnotherInput(ws, source, other)) {
      ws.Report(
          Failure::Kind::OutputNameTaken, path,
          "otro fichero de esta misma orden ya se escribió con ese nombre y con «" + other + "»");
      return {};
    }
    path = std::move(other);
  }
  ws.CommandOutputs.emplace(Folded(path), SourcePath(source));
  return path;
}

}  // namespace vialtrex
