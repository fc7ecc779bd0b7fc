#include "conversion/commands.h"

#include <algorithm>

#include "core/folder_list.h"
#include "core/output.h"
#include "core/paths.h"

namespace vialtrex {

const FileOutcome* CommandResult::Unreadable() const {
  for (const FileOutcome& file : files) {
    if (file.result.status == OpenStatus::Unreadable) return &file;
  }
  return nullptr;
}

std::size_t CommandResult::Converted() const {
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(),
      [](const FileOutcome& file) { return file.result.status == OpenStatus::Converted; }));
}

namespace {

// Returns false when the command must end: the file was unreadable or the
// observer asked to stop.
bool HandOver(Workspace& ws, Family family, const std::string& path, CommandResult& result,
              CommandObserver* observer, std::size_t index, std::size_t count) {
  ws.CurrentFile = path;
  ws.VersionText.clear();
  if (observer != nullptr) observer->BeforeFile(ws, index, count);
  OpenResult opened = OpenFile(ws, family, path);
  const bool unreadable = opened.status == OpenStatus::Unreadable;
  result.files.push_back({path, std::move(opened)});
  if (unreadable) return false;
  if (observer != nullptr && !observer->AfterFile(ws, path, result.files.back().result)) {
    result.cancelled = index + 1 < count;
    return false;
  }
  return true;
}

void RunFiles(Workspace& ws, Family family, const std::string& fileName, bool wholeFolder,
              CommandObserver* observer, CommandResult& result) {
  if (!wholeFolder) {
    result.planned = 1;
    HandOver(ws, family, fileName, result, observer, 0, 1);
    return;
  }

  const PathParts chosen = SplitPath(fileName);
  const std::string& folder = chosen.folder;
  std::vector<std::string> leftOut;
  ListFolder(ws, folder, std::string(PatternOf(family)), ws.FolderFiles, &leftOut);
  // The file the user picked is what they came for: it takes its turn in
  // byte order even when the cap, its name or its being hidden would have
  // left it out of the list.
  std::vector<std::string>& names = ws.FolderFiles;
  if (!chosen.name.empty() && std::find(names.begin(), names.end(), chosen.name) == names.end() &&
      ws.fs.Kind(fileName) == EntryKind::RegularFile) {
    std::erase(leftOut, chosen.name);
    names.insert(std::lower_bound(names.begin(), names.end(), chosen.name), chosen.name);
  }
  for (const std::string& name : leftOut) result.leftOut.push_back(folder + name);
  if (names.empty()) {
    result.listedNothing = true;
    return;
  }
  // The list is walked by index over a count taken once.
  const std::size_t count = names.size();
  result.planned = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (!HandOver(ws, family, folder + ws.FolderFiles[i], result, observer, i, count)) break;
  }
}

}  // namespace

CommandResult RunOpenCommand(Workspace& ws, Family family, const std::string& fileName,
                             bool wholeFolder, CommandObserver* observer) {
  CommandResult result;
  ws.Failures.clear();
  ws.Warnings.clear();
  // One batch for all the files: see OutputBatch.
  OutputBatch batch(ws);
  RunFiles(ws, family, fileName, wholeFolder, observer, result);
  // An output whose name could not be given at the commit was not written
  // after all.
  for (const OutputResult& output : batch.Commit()) {
    if (output.state != OutputResult::State::Failed) continue;
    for (FileOutcome& file : result.files) {
      std::erase(file.result.written, output.path);
      std::erase(file.result.copiesReplaced, output.path);
    }
  }
  return result;
}

}  // namespace vialtrex
