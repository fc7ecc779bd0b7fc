#include "core/output_names.h"

#include <algorithm>

namespace vialtrex {

namespace {

std::string SourcePath(const PathParts& source) { return source.folder + source.name; }

// The last three characters of the source's name in small letters: "wpt"
// for Sierra.WPT, so that the second name does not hang on how the user
// spelt the extension.
std::string OwnExtension(const PathParts& source) {
  std::string own =
      source.name.substr(source.name.size() - std::min<std::size_t>(3, source.name.size()));
  for (char& c : own) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return own;
}

}  // namespace

bool TakenByAnotherInput(const Workspace& ws, const PathParts& source, const std::string& path) {
  const auto found = ws.CommandOutputs.find(path);
  return found != ws.CommandOutputs.end() && found->second != SourcePath(source);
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
  ws.CommandOutputs.emplace(path, SourcePath(source));
  return path;
}

}  // namespace vialtrex
