// The frame every writer runs in: whether to write at all, where, under
// which name, and how a file reaches the disk whole or not at all.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/paths.h"
#include "core/speed/inline_copy.h"
#include "core/workspace.h"

namespace vialtrex {

// Collects output lines, ends each with CR LF and hands them to the file in
// large blocks. The first failed write is kept; later lines are dropped.
class LineSink {
 public:
  explicit LineSink(OutputStream& out);
  ~LineSink();
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;
  void Line(std::string_view text) {
    Append(text);
    EndLine();
  }
  // Appends pieces as one line, so writers need no temporary per line.
  template <typename... Pieces>
  void Line(std::string_view first, const Pieces&... rest) {
    Append(first);
    (Append(std::string_view(rest)), ...);
    EndLine();
  }
  // A line built piece by piece, for pieces that need work of their own:
  // Append as often as needed, then EndLine. Inline, as a writer calls
  // them a dozen times for each of up to hundreds of thousands of lines.
  void Append(std::string_view piece) {
    CopySmall(Extend(piece.size()), piece.data(), piece.size());
  }
  void Append(std::size_t count, char c) { std::memset(Extend(count), c, count); }
  // Room for `count` more bytes of the line, for the caller to fill.
  char* Extend(std::size_t count) {
    if (count > static_cast<std::size_t>(limit_ - end_)) MakeRoom(count);
    char* at = end_;
    end_ += count;
    return at;
  }
  void EndLine();
  // Whole lines already formatted, handed to the file after what waits.
  void Block(std::string_view lines);

  IoResult Finish();

 private:
  void MakeRoom(std::size_t size);
  OutputStream& out_;
  std::unique_ptr<char[]> buffer_;
  char* end_;    // of what is waiting in the buffer
  char* limit_;  // of the buffer
  IoResult status_;
};

// The source's folder followed by the subfolder, created when missing;
// returned with its trailing separator.
std::string PrepareSubfolder(Workspace& ws, const PathParts& source, std::string_view subfolder);

// The outputs of one command, from the first byte written to the last
// name given. The command opens the batch; the writers add their outputs to
// it, each written whole to a temporary beside its target (a file with no
// name yet where the host has those, else a hidden named one); the command
// then commits it. The commit puts every temporary on the disk, each file
// flushed on its own and several at a time, then gives each its name in the
// order written, then flushes each folder once. So a power cut at any
// moment leaves each output either as it was or new and whole, and a
// conversion never waits for what other programs left unsaved on the same
// disk. Every failure of an output, from its first byte to its name, is
// reported by the batch as it happens, and the commit says what became of
// each output. A batch given up uncommitted (an exception, a cancel)
// leaves every output as it was.
class PendingFile;

struct OutputResult {
  enum class State { Written, Failed, LeftAsItWas };
  std::string path;
  State state = State::Written;
  std::string reason;  // why it failed
};

// What a writer asks of one output.
struct OutputRequest {
  std::string path;
  // False for a copy of a source, which never replaces a file.
  bool replace = true;
  Failure::Kind failure = Failure::Kind::WriteOutput;  // how a failure is reported
  // The new file is no more open to others than this file, when given.
  std::string permissionsOf;
};

class OutputBatch {
 public:
  // The batch open on `ws` while it lives; one opened meanwhile takes its
  // place until that one ends.
  explicit OutputBatch(Workspace& ws);
  // Gives up every output not committed: their older files stay as they were.
  ~OutputBatch();
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Whether `request.path` may take an output: not the source, not a
  // folder or other non-file. A refusal is reported.
  bool Check(const OutputRequest& request);
  // Writes an output's bytes, through `fill`, to a temporary that waits for
  // the commit. A later output of the same name takes an earlier one's
  // place, as it would on the disk; a copy never does.
  IoResult Add(const OutputRequest& request, const std::function<IoResult(OutputStream&)>& fill);
  // An output found already as it should be, and left so.
  void LeaveAsItIs(const std::string& path);
  // Whether an output of that name waits for the commit.
  bool Holds(const std::string& path) const;
  // A mark in the waiting outputs, and the giving up of every one added
  // since: a file whose conversion failed half-way leaves none of its
  // outputs, while those of the files before it in a batch stay.
  std::size_t Mark() const;
  void DropSince(std::size_t mark);
  // Puts every waiting output in place; one result per output of the batch.
  std::vector<OutputResult> Commit();

  // The folder PrepareSubfolder found or made last, and those it rid of
  // stale temporaries: a file of thousands of routes asks once.
  std::string preparedFolder;
  std::vector<std::string> cleanedFolders;
  // A hidden name in `folder` (with its separator) that the next run of
  // the program recognises as a temporary of this process.
  std::string TemporaryName(const std::string& folder);

 private:
  struct Entry;
  IoResult Fail(const OutputRequest& request, IoResult failure, bool refused = false);
  IoResult CreatePending(const std::string& target, std::unique_ptr<PendingFile>& file);

  Workspace& ws_;
  OutputBatch* outer_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> byTarget_;  // index into entries_
  std::vector<OutputResult> results_;  // of the outputs that never reached the commit
  unsigned nextTemporary_ = 0;         // the number the next temporary's name tries first
};

// Runs `work` in the batch open on `ws`, or, where none is (a writer or a
// file converted outside any command), in one of its own that is committed
// when `work` returns.
void InBatch(Workspace& ws, const std::function<void(OutputBatch&)>& work);

// Why no output or copy may be written to `path`: it is the source being
// converted (through whatever link), or something that is not a regular
// file. Success when nothing is in the way.
IoResult CheckOutputPlace(Workspace& ws, const std::string& path);

// Whether a file of that path exists, or will once the open batch commits.
bool OutputWillExist(Workspace& ws, const std::string& path);

// Writes `bytes` to `path` through the open batch (or one of its own, see
// InBatch), so an older file stays whole until the new one is complete.
// With `replace` false an existing `path` is never touched. The new file is
// no more open to others than `permissionsOf`, when that is given. A
// failure is reported by the batch; the result says whether the bytes wait
// for the commit.
IoResult WriteWhole(Workspace& ws, const std::string& path, std::string_view bytes, bool replace,
                    const std::string& permissionsOf = {});

// One output file from the point table: the source's base name + ".wpt".
void WriteWaypointOutput(Workspace& ws, const PathParts& source, std::string_view subfolder,
                         const std::function<void(LineSink&)>& lines);

// One output file per route-table row: the source's base name + "_R" +
// route number + ".rte".
void WriteRouteOutputs(Workspace& ws, const PathParts& source, std::string_view subfolder,
                       const std::function<void(int row, LineSink&)>& lines);

// One output file per track that has points: the source's base name and
// `extension` (".plt", ".trk") for the first such track, base name + "_T" +
// its number + extension for any later one. The formats hold one track
// per file, so a file read gives one track and one output.
void WriteTrackOutputs(Workspace& ws, const PathParts& source, std::string_view subfolder,
                       std::string_view extension,
                       const std::function<void(const Track& track, LineSink&)>& lines);

// One output file of all the input holds: the source's base name +
// `extension` (".gpx").
void WriteDocumentOutput(Workspace& ws, const PathParts& source, std::string_view subfolder,
                         std::string_view extension, const std::function<void(LineSink&)>& lines);

}  // namespace vialtrex
