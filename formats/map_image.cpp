#include "formats/map_image.h"

#include <vector>

#include "core/output.h"
#include "core/text.h"
#include "formats/calibration.h"

namespace vialtrex {

// The folder's own spelling wins: on a host whose names ignore case the
// name the calibration gives would also open, but the copy and the
// calibration written must name the file as it is.
std::string FindMapImage(FileSystem& fs, const std::string& folder, const std::string& name) {
  std::vector<std::string> names;
  if (fs.ListNames(folder, names)) {
    for (const std::string& candidate : names) {
      if (candidate == name) return candidate;
    }
    for (const std::string& candidate : names) {
      if (EqualNoCase(candidate, name) && fs.Kind(folder + candidate) == EntryKind::RegularFile) {
        return candidate;
      }
    }
  }
  if (fs.Kind(folder + name) == EntryKind::RegularFile) return name;
  return {};
}

namespace {

// An image larger than this is not a map scan anyone copies by hand.
constexpr std::uint64_t kLargestImage = std::uint64_t{2} << 30;

}  // namespace

std::string CopyMapImage(Workspace& ws, const PathParts& source, std::string_view subfolder,
                         std::string_view image, bool forCompe) {
  const std::string name(BareName(image));
  if (name.empty()) return name;
  if (forCompe && (EndsWithNoCase(name, ".ozf2") || EndsWithNoCase(name, ".ozfx3") ||
                   EndsWithNoCase(name, ".ozf3") || EndsWithNoCase(name, ".ozf4"))) {
    ws.Warnings.push_back({Warning::Kind::MapOziImage, ws.CurrentFile, 0, name});
    return name;
  }
  const std::string found = FindMapImage(ws.fs, source.folder, name);
  if (found.empty()) {
    ws.Warnings.push_back({Warning::Kind::MapImageMissing, ws.CurrentFile, 0, name});
    return name;
  }
  std::string bytes;
  const IoResult read = ws.fs.ReadFile(source.folder + found, bytes, kLargestImage);
  const std::string target = PrepareSubfolder(ws, source, subfolder) + found;
  if (!read) {
    ws.Report(Failure::Kind::CopySource, target,
              read.reason.empty() ? std::string("ocupa más de 2 GiB") : read.reason);
    return found;
  }
  // A failure is reported by the batch.
  if (WriteWhole(ws, target, bytes, /*replace=*/true)) ws.WrittenFiles.push_back(target);
  return found;
}

}  // namespace vialtrex
