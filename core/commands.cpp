/*
 * Opens one file, or each listed file of its folder in turn, and records an outcome for each.
 * RunOpenCommand sets the workspace's source fields before every HandOver, which reads the path
 * from there, and HandOver's answer decides whether the loop goes on.
 */
#include "core/commands.h"

#include "core/folder_list.h"
#include "core/paths.h"

namespace vialtrex {

const FileOutcome* CommandResult::Unreadable() const {
  for (const FileOutcome& file : files) {
    if (file.result.status == OpenStatus::Unreadable) return &file;
  }
  return nullptr;
}

// Any family but Route is taken as waypoints, here and in OpenOf, so the two must change together.
const char* PatternOf(Family family) { return family == Family::Route ? "*.rte" : "*.wpt"; }

namespace {

OpenResult OpenOf(Workspace& ws, Family family, const std::string& path) {
  return family == Family::Route ? OpenRouteFile(ws, path) : OpenWaypointFile(ws, path);
}

// Returns false when the command must end: the file was unreadable or the
// observer asked to stop.
bool HandOver(Workspace& ws, Family family, CommandResult& result, CommandObserver* observer,
              std::size_t index, std::size_t count) {
  ws.EditVersion.clear();
  if (observer != nullptr) observer->BeforeFile(ws, index, count);
  const std::string path = ws.EditFichero;
  OpenResult opened = OpenOf(ws, family, path);
  const bool unreadable = opened.status == OpenStatus::Unreadable;
  result.files.push_back({path, std::move(opened)});
  // The outcome is already recorded, so Unreadable can find it; the observer's AfterFile is not
  // called.
  if (unreadable) return false;
  if (observer != nullptr && !observer->AfterFile(ws, path, result.files.back().result)) {
    // Stopping after the last file leaves nothing undone and is no cancellation: of 3 files, a
    // stop at index 1 cancels, at index 2 not.
    result.cancelled = index + 1 < count;
    return false;
  }
  return true;
}

}  // namespace

CommandResult RunOpenCommand(Workspace& ws, Family family, const std::string& fileName,
                             bool wholeFolder, CommandObserver* observer) {
  CommandResult result;
  ws.Failures.clear();
  SplitName split = SplitPath(fileName);
  ws.SourceFolder = std::move(split.folder);
  ws.SourceName = std::move(split.name);

  if (!wholeFolder) {
    ws.EditFichero = fileName;
    // The answer is not needed, as no file follows.
    HandOver(ws, family, result, observer, 0, 1);
    return result;
  }

  if (!ListFolder(ws, ws.SourceFolder, PatternOf(family), ws.FolderFiles)) {
    result.listedNothing = true;
    return result;
  }
  // The list is walked by index over a count taken once.
  const std::size_t count = ws.FolderFiles.size();
  for (std::size_t i = 0; i < count; ++i) {
    ws.SourceName = ws.FolderFiles[i];
    ws.EditFichero = ws.SourceFolder + ws.FolderFiles[i];
    if (!HandOver(ws, family, result, observer, i, count)) break;
  }
  return result;
}

}  // namespace vialtrex
