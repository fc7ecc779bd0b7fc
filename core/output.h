// The frame every writer runs in: whether to write at all, where, under
// which name, and how a file reaches the disk whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/workspace.h"

namespace vialtrex {

// Collects output lines, ends each with CR LF and hands them to the file in
// large blocks. The first failed write is kept; later lines are dropped.
class LineSink {
 public:
  explicit LineSink(OutputStream& out);
  void Line(std::string_view text);
  // Appends pieces as one line, so writers need no temporary per line.
  template <typename... Pieces>
  void Line(std::string_view first, const Pieces&... rest) {
    buffer_.append(first);
    (buffer_.append(std::string_view(rest)), ...);
    EndLine();
  }
  // A line built piece by piece, for pieces that need work of their own:
  // Append as often as needed, then EndLine.
  void Append(std::string_view piece) { buffer_.append(piece); }
  void Append(std::size_t count, char c) { buffer_.append(count, c); }
  void EndLine();

  IoResult Finish();

 private:
  OutputStream& out_;
  std::string buffer_;
  IoResult status_;
};

// SourceFolder followed by the subfolder, created when missing; returned
// with its trailing separator.
std::string PrepareSubfolder(Workspace& ws, std::string_view subfolder);

// Writes `bytes` to `path` through a temporary file in the same folder, so
// an older file stays whole until the new one is complete. With `replace`
// false an existing `path` is never touched.
IoResult WriteWhole(Workspace& ws, const std::string& path, std::string_view bytes, bool replace);

// One output file from the waypoint table: base name + ".wpt".
void WriteWaypointOutput(Workspace& ws, std::string_view subfolder,
                         const std::function<void(LineSink&)>& lines);

// One output file per route-table row: base name + "_R" + route number + ".rte".
void WriteRouteOutputs(Workspace& ws, std::string_view subfolder,
                       const std::function<void(int row, LineSink&)>& lines);

}  // namespace vialtrex
