#include "conversion/commands.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/folder_list.h"
#include "core/output.h"
#include "core/output_names.h"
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

// A copy of the source first made by this command is no output of it, but
// its failure is the source's: the copy's name was claimed for it, under
// the source's name or, where another input had that, a name of its own.
bool IsCopyOf(const Workspace& ws, const Failure& failure, const std::string& source) {
  return failure.kind == Failure::Kind::CopySource &&
         ClaimedFor(ws, SplitPath(source), failure.path);
}

// Returns false when the command must end: the file was unreadable or the
// observer asked to stop.
bool HandOver(Workspace& ws, Family family, const std::string& path, CommandResult& result,
              CommandObserver* observer, std::size_t index, std::size_t count) {
  ws.CurrentFile = path;
  ws.VersionText.clear();
  if (observer != nullptr) observer->BeforeFile(ws, index, count);
  const std::size_t failuresBefore = ws.Failures.size();
  const std::size_t warningsBefore = ws.Warnings.size();
  OpenResult opened = OpenFile(ws, family, path);
  const bool unreadable = opened.status == OpenStatus::Unreadable;
  result.files.push_back({path, std::move(opened),
                          std::vector<Failure>(ws.Failures.begin() + std::ptrdiff_t(failuresBefore),
                                               ws.Failures.end()),
                          std::vector<Warning>(ws.Warnings.begin() + std::ptrdiff_t(warningsBefore),
                                               ws.Warnings.end())});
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
  const std::size_t beforeCommit = ws.Failures.size();
  batch.Commit();
  // An output whose name could not be given at the commit was not written
  // after all, and its failure is told under the file it was an output of.
  // The failures before the commit were taken under their file as it was
  // converted, and their outputs were never listed as written.
  const auto atCommit = ws.Failures.begin() + static_cast<std::ptrdiff_t>(beforeCommit);
  const auto isOutputFailure = [](const Failure& failure) {
    return failure.kind == Failure::Kind::WriteOutput || failure.kind == Failure::Kind::CopySource;
  };
  std::unordered_set<std::string> failed;
  for (auto failure = atCommit; failure != ws.Failures.end(); ++failure) {
    if (isOutputFailure(*failure)) failed.insert(failure->path);
  }
  // For each failed path, the files that listed it; then it leaves their lists.
  std::unordered_map<std::string, std::vector<std::size_t>> listedBy;
  for (std::size_t index = 0; index < result.files.size() && !failed.empty(); ++index) {
    OpenResult& opened = result.files[index].result;
    for (std::vector<std::string>* list : {&opened.written, &opened.copiesReplaced}) {
      std::erase_if(*list, [&](const std::string& path) {
        if (failed.count(path) == 0) return false;
        std::vector<std::size_t>& files = listedBy[path];
        if (files.empty() || files.back() != index) files.push_back(index);
        return true;
      });
    }
  }
  for (auto failure = atCommit; failure != ws.Failures.end(); ++failure) {
    bool owned = false;
    if (isOutputFailure(*failure)) {
      const std::vector<std::size_t>& listing = listedBy[failure->path];
      for (std::size_t index = 0; index < result.files.size(); ++index) {
        FileOutcome& file = result.files[index];
        if (std::find(listing.begin(), listing.end(), index) != listing.end() ||
            IsCopyOf(ws, *failure, file.path)) {
          file.failures.push_back(*failure);
          owned = true;
        }
      }
    }
    if (!owned) result.otherFailures.push_back(*failure);
  }
  return result;
}

}  // namespace vialtrex
