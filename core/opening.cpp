#include "core/opening.h"

#include <algorithm>

#include "core/large_pages.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/text.h"
#include "formats/formats.h"

namespace vialtrex {

std::vector<std::string_view> SplitLines(std::string_view content) {
  // The first NUL ends the content: "a" LF NUL "b" is the single line "a".
  content = content.substr(0, content.find('\0'));
  const std::size_t size = content.size();
  std::vector<std::string_view> lines;
  // Room for lines of 32 bytes on average: real files need no regrowth,
  // and what is not filled is never touched.
  lines.reserve(size / 32 + 1);
  PreferLargePages(lines.data(), lines.capacity() * sizeof(std::string_view));
  // The next LF and the next CR at or after the line's start, each looked
  // for again only once passed, so that a file with only one kind of line
  // end is still read in one pass.
  std::size_t lf = content.find('\n');
  std::size_t cr = content.find('\r');
  std::size_t pos = 0;
  while (pos < size) {
    if (lf < pos) lf = content.find('\n', pos);
    if (cr < pos) cr = content.find('\r', pos);
    const std::size_t end = std::min({lf, cr, size});
    lines.push_back(content.substr(pos, end - pos));
    pos = end;
    if (pos < size && content[pos] == '\r') ++pos;
    if (pos < size && content[pos] == '\n') ++pos;
  }
  return lines;
}

void LoadContent(Workspace& ws, std::string content) {
  ws.FileLines.clear();
  ws.FileContent = std::move(content);
  ws.FileLines = SplitLines(ws.FileContent);
}

namespace {

struct Recognition {
  Format format;
  const char* subfolder;
  bool (*test)(std::string_view first, std::string_view second);
  void (*reader)(Workspace&);
};

bool IsOziRoute(std::string_view first, std::string_view) {
  return Contains(first, "OziExplorer Route");
}
bool IsCompeRoute(std::string_view first, std::string_view second) {
  return Piece(first, 1, 2) == "G " && Piece(second, 1, 1) == "U";
}
bool IsOziWaypoints(std::string_view first, std::string_view) {
  return Contains(first, "OziExplorer Waypoint");
}
bool IsCompeWaypoints(std::string_view first, std::string_view second) {
  return Piece(Trim(first), 1, 1) == "G" && Piece(Trim(second), 1, 1) == "U";
}

constexpr Recognition kRouteTests[] = {
    {Format::OziRoute, "Ozi", IsOziRoute, ReadOziRoute},
    {Format::CompeRoute, "Compe", IsCompeRoute, ReadCompeRoute},
};
constexpr Recognition kWaypointTests[] = {
    {Format::OziWaypoints, "Ozi", IsOziWaypoints, ReadOziWaypoints},
    {Format::CompeWaypoints, "Compe", IsCompeWaypoints, ReadCompeWaypoints},
};

// Puts the source's bytes into its format's subfolder unless a file of
// that name is already there: the first copy of a source always stays.
void CopySource(Workspace& ws, const char* subfolder, const std::string& name) {
  const std::string folder = PrepareSubfolder(ws, subfolder);
  const std::string target = folder + name;
  if (ws.fs.Kind(target) != EntryKind::Missing) return;
  IoResult result = WriteWhole(ws, target, ws.FileContent, /*replace=*/false);
  if (!result && ws.fs.Kind(target) == EntryKind::Missing) {
    ws.Report(Failure::Kind::CopySource, target, result.reason);
  }
}

template <std::size_t N>
OpenResult Open(Workspace& ws, const std::string& path, const Recognition (&tests)[N]) {
  OpenResult result;
  if (ws.fs.Kind(path) != EntryKind::RegularFile) return result;

  ws.FileLines.clear();
  ws.FileContent.clear();
  std::string content;
  if (IoResult read = ws.fs.ReadFile(path, content); !read) {
    result.status = OpenStatus::Unreadable;
    result.reason = read.reason;
    return result;
  }
  LoadContent(ws, std::move(content));
  if (ws.FileLines.size() < 2) {
    result.status = OpenStatus::TooShort;
    return result;
  }

  const std::string copyName = SplitPath(path).name;
  ws.Sgr.Clear();
  ws.Sgw.Clear();
  const std::string first = FixWidth(ws.FileLines[0]);
  const std::string second = FixWidth(Trim(ws.FileLines[1]));

  ws.WrittenFiles.clear();
  result.status = OpenStatus::Unrecognised;
  for (const Recognition& test : tests) {
    if (!test.test(first, second)) continue;
    CopySource(ws, test.subfolder, copyName);
    test.reader(ws);
    result.status = OpenStatus::Converted;
    result.recognised.push_back(test.format);
  }
  result.written = std::move(ws.WrittenFiles);
  ws.WrittenFiles.clear();
  return result;
}

}  // namespace

OpenResult OpenRouteFile(Workspace& ws, const std::string& path) {
  return Open(ws, path, kRouteTests);
}

OpenResult OpenWaypointFile(Workspace& ws, const std::string& path) {
  return Open(ws, path, kWaypointTests);
}

}  // namespace vialtrex
