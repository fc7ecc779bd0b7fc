// The frame every writer runs in: whether to write at all, where, under
// which name, and how a file reaches the disk whole or not at all.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/workspace.h"

namespace vialtrex {

// Collects output lines, ends each with CR LF and hands them to the file in
// large blocks. The first failed write is kept; later lines are dropped.
class LineSink {
 public:
  explicit LineSink(OutputStream& out);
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
    CopyBytes(Extend(piece.size()), piece.data(), piece.size());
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

  IoResult Finish();

 private:
  void MakeRoom(std::size_t size);
  // Most pieces are a few bytes long: copied here rather than by a call.
  static void CopyBytes(char* to, const char* from, std::size_t count) {
    if (count >= 16) {
      std::memcpy(to, from, count);
    } else if (count >= 8) {
      Move<std::uint64_t>(to, from, count);
    } else if (count >= 4) {
      Move<std::uint32_t>(to, from, count);
    } else if (count > 0) {
      to[0] = from[0];
      to[count / 2] = from[count / 2];
      to[count - 1] = from[count - 1];
    }
  }
  // The first and the last sizeof(Word) bytes, which overlap.
  template <typename Word>
  static void Move(char* to, const char* from, std::size_t count) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
  }

  OutputStream& out_;
  std::unique_ptr<char[]> buffer_;
  char* end_;    // of what is waiting in the buffer
  char* limit_;  // of the buffer
  IoResult status_;
};

// SourceFolder followed by the subfolder, created when missing; returned
// with its trailing separator.
std::string PrepareSubfolder(Workspace& ws, std::string_view subfolder);

// Writes `bytes` to `path` through a temporary file in the same folder, so
// an older file stays whole until the new one is complete. With `replace`
// false an existing `path` is never touched. The new file is no more open
// to others than `permissionsOf`, when that is given.
IoResult WriteWhole(Workspace& ws, const std::string& path, std::string_view bytes, bool replace,
                    const std::string& permissionsOf = {});

// One output file from the waypoint table: base name + ".wpt".
void WriteWaypointOutput(Workspace& ws, std::string_view subfolder,
                         const std::function<void(LineSink&)>& lines);

// One output file per route-table row: base name + "_R" + route number + ".rte".
void WriteRouteOutputs(Workspace& ws, std::string_view subfolder,
                       const std::function<void(int row, LineSink&)>& lines);

}  // namespace vialtrex
