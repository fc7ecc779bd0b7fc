// The whole account of a command in Spanish (UTF-8 text): every file it
// was given, what became of it and why, its warnings and each file it
// wrote. The window shows it under "Detalles" and saves it as a log.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "conversion/commands.h"

namespace vialtrex {

// What one command did, gathered over its runs: a drop runs one for each
// file and one for each folder and kind.
struct CommandAccount {
  bool cancelled = false;
  std::size_t planned = 0;           // the files the command meant to hand over
  std::vector<FileOutcome> files;    // in the order they were handed over
  std::vector<std::string> leftOut;  // past the 500 of a folder, by path
  // Folders where no run found a file to convert, each once: a dropped
  // folder runs once for each kind, and one kind finding none says
  // nothing of the others.
  std::vector<std::string> emptyFolders;
  std::vector<std::string> foldersWithFiles;  // where a run found some
  std::vector<std::string> passedOver;        // given, but no GPS files
  std::vector<Failure> otherFailures;         // of the commits, of no one file

  // Adds one run's files, folders and failures.
  void Add(CommandResult result, const std::string& folder);
};

// A summary of counts, then a block for each file, then what was left
// out or passed over; lines end with a line feed.
std::string DescribeCommand(const CommandAccount& account);

}  // namespace vialtrex
