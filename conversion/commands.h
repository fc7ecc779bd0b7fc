// The two open commands, shared by the window and the command line: one
// chosen file, or every matching file of its folder in turn.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "conversion/opening.h"
#include "core/workspace.h"

namespace vialtrex {

// Told about each file of a command; the window repaints and shows
// progress here, and may stop a batch after the current file.
class CommandObserver {
 public:
  virtual ~CommandObserver() = default;
  virtual void BeforeFile(const Workspace& /*ws*/, std::size_t /*index*/, std::size_t /*count*/) {}
  // False stops the batch after this file.
  virtual bool AfterFile(const Workspace& /*ws*/, const std::string& /*path*/,
                         const OpenResult& /*result*/) {
    return true;
  }
};

struct FileOutcome {
  std::string path;
  OpenResult result;
  // What was reported while this file was converted, and the failures of
  // its outputs when the command's commit made them: what the account of
  // the command tells under this file.
  std::vector<Failure> failures;
  std::vector<Warning> warnings;
};

struct CommandResult {
  bool listedNothing = false;  // a batch found no matching file
  bool cancelled = false;
  std::size_t planned = 0;         // the files the command meant to hand over
  std::vector<FileOutcome> files;  // in the order they were handed over
  // Matching files of the folder past the 500 a batch takes, by path, in
  // the order they would have come: not handed over at all.
  std::vector<std::string> leftOut;
  // Failures of the commit that belong to no one file: a folder that could
  // not be flushed.
  std::vector<Failure> otherFailures;
  std::size_t Converted() const;
  // The file that could not be read, which ended the command.
  const FileOutcome* Unreadable() const;
};

// `fileName` is the chosen path (empty when the dialog was cancelled). In a
// folder batch the chosen file is converted wherever it stands in the
// folder, even past the 500 the batch takes of the others.
// Failures the converter passed over are in ws.Failures afterwards.
CommandResult RunOpenCommand(Workspace& ws, Family family, const std::string& fileName,
                             bool wholeFolder, CommandObserver* observer = nullptr);

}  // namespace vialtrex
