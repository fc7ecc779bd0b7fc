// The frame every writer runs in: whether to write at all, where, under
// which name, and how a file reaches the disk whole or not at all.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// Every output is written to a temporary file beside it (or an unnamed one,
// where the host has them); the renames that give the temporaries their
// names wait until the outermost OutputCommit closes. Then, in this order:
// all the temporaries are put on the disk with one flush
// (FileSystem::FlushFiles), named (named temporaries in the order they
// were written, thousands of unnamed ones on two threads), and the folders
// they went into are flushed. So a power cut at
// any moment leaves each output either as it was or new and whole, and a
// batch of hundreds of files, or a file of thousands of routes, costs one
// flush rather than one per file. A command opens one around all its files;
// each write opens its own, so a writer called alone still ends with its
// file in place. Failures of the commit are reported like those of the
// write, and the path leaves ws.WrittenFiles.
class OutputCommit {
 public:
  explicit OutputCommit(Workspace& ws);
  ~OutputCommit();
  OutputCommit(const OutputCommit&) = delete;
  OutputCommit& operator=(const OutputCommit&) = delete;

 private:
  Workspace& ws_;
};

// A mark in the outputs waiting for the commit, and the giving up of every
// one queued since: a file whose conversion failed half-way leaves none of
// its outputs, while those of the files before it in a batch stay.
std::size_t PendingMark(const Workspace& ws);
void DropOutputsSince(Workspace& ws, std::size_t mark);

// Why no output or copy may be written to `path`: it is the source being
// converted (through whatever link), or something that is not a regular
// file. Success when nothing is in the way.
IoResult CheckOutputPlace(Workspace& ws, const std::string& path);

// Whether a file of that path exists, or will once the open commit closes.
bool OutputWillExist(Workspace& ws, const std::string& path);

// Writes `bytes` to `path` through a temporary file in the same folder, so
// an older file stays whole until the new one is complete; the rename waits
// for the commit (above), which reports its own failures. With `replace`
// false an existing `path` is never touched. The new file is no more open
// to others than `permissionsOf`, when that is given.
IoResult WriteWhole(Workspace& ws, const std::string& path, std::string_view bytes, bool replace,
                    const std::string& permissionsOf = {});

// WriteWhole, but where the host allows it a large file's bytes are written
// on another thread while the caller goes on; `bytes` must stay as they are
// until FinishBackgroundWrites. A failure of that write is reported then.
IoResult WriteWholeInBackground(Workspace& ws, const std::string& path, std::string_view bytes,
                                bool replace, const std::string& permissionsOf = {});

// Waits for every write begun by WriteWholeInBackground and reports those
// that failed, whose outputs are then dropped. The commit calls it too.
void FinishBackgroundWrites(Workspace& ws);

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
