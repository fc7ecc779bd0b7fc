#include "core/output.h"

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/host.h"
#include "core/output_names.h"
#include "core/speed/at_once.h"
#include "core/text.h"

namespace vialtrex {

namespace {
constexpr std::size_t kFlushSize = 1 << 16;
constexpr int kTemporaryAttempts = 1000;
// From this size on, WriteWholeInBackground writes on another thread.
constexpr std::size_t kBackgroundSize = 1 << 20;
// From this many unnamed outputs on, the commit names them on two threads.
constexpr std::size_t kParallelPublish = 256;
constexpr std::size_t kSinkSize = kFlushSize + 1024;
// The buffer of the last sink, for the next: a file of thousands of routes
// would otherwise take fresh memory from the system for each of them.
thread_local std::unique_ptr<char[]> spareBuffer;
}  // namespace

LineSink::LineSink(OutputStream& out)
    : out_(out),
      buffer_(spareBuffer ? std::move(spareBuffer) : std::make_unique<char[]>(kSinkSize)),
      end_(buffer_.get()),
      limit_(end_ + kSinkSize) {}

LineSink::~LineSink() {
  if (static_cast<std::size_t>(limit_ - buffer_.get()) == kSinkSize) {
    spareBuffer = std::move(buffer_);
  }
}

// A line longer than the room left: the buffer grows, and the line still
// reaches the file whole, at the next flush.
void LineSink::MakeRoom(std::size_t size) {
  const std::size_t used = static_cast<std::size_t>(end_ - buffer_.get());
  const std::size_t capacity =
      std::max(2 * static_cast<std::size_t>(limit_ - buffer_.get()), used + size);
  std::unique_ptr<char[]> grown(new char[capacity]);
  std::memcpy(grown.get(), buffer_.get(), used);
  buffer_ = std::move(grown);
  end_ = buffer_.get() + used;
  limit_ = buffer_.get() + capacity;
}

void LineSink::EndLine() {
  Append("\r\n");
  const std::size_t used = static_cast<std::size_t>(end_ - buffer_.get());
  if (used >= kFlushSize) {
    if (status_) status_ = out_.Write(std::string_view(buffer_.get(), used));
    end_ = buffer_.get();
  }
}

void LineSink::Block(std::string_view lines) {
  const std::size_t used = static_cast<std::size_t>(end_ - buffer_.get());
  if (status_ && used > 0) status_ = out_.Write(std::string_view(buffer_.get(), used));
  end_ = buffer_.get();
  if (status_ && !lines.empty()) status_ = out_.Write(lines);
}

IoResult LineSink::Finish() {
  const std::size_t used = static_cast<std::size_t>(end_ - buffer_.get());
  if (status_ && used > 0) status_ = out_.Write(std::string_view(buffer_.get(), used));
  end_ = buffer_.get();
  return status_;
}

std::string PrepareSubfolder(Workspace& ws, const PathParts& source, std::string_view subfolder) {
  std::string folder = source.folder;
  folder += subfolder;
  // Within a commit, a folder found or made moments ago need not be asked
  // for again by each of a file's thousands of routes.
  if (ws.OpenCommits == 0 || folder != ws.PreparedFolder) {
    bool ready = ws.fs.Kind(folder) == EntryKind::Folder;
    if (!ready) {
      IoResult made = ws.fs.CreateFolder(folder);
      if (!made) ws.Report(Failure::Kind::CreateFolder, folder, made.reason);
      ready = made.ok;
    }
    ws.PreparedFolder = ready && ws.OpenCommits > 0 ? folder : std::string();
  }
  folder += kSeparator;
  // What a run stopped dead left here goes before anything new is put in.
  if (std::find(ws.CleanedFolders.begin(), ws.CleanedFolders.end(), folder) ==
      ws.CleanedFolders.end()) {
    ws.fs.RemoveStaleTemporaries(folder);
    if (ws.OpenCommits > 0) ws.CleanedFolders.push_back(folder);
  }
  return folder;
}

namespace {

struct Temporary {
  std::string path;  // empty for an unnamed file
  std::unique_ptr<OutputStream> stream;
  std::unique_ptr<UnnamedFile> unnamed;

  OutputStream& Stream() { return unnamed ? *unnamed : *stream; }
};

// An unnamed file where the host has them; else a hidden name in the
// target's folder, so the final rename stays on one file system and a
// folder batch never lists it. The numbers go on from the last one taken:
// a commit may hold thousands of temporaries in one folder, and each new
// one must not try all the names before it.
IoResult CreateTemporary(Workspace& ws, const std::string& target, Temporary& temporary) {
  const std::string folder = target.substr(0, target.rfind(kSeparator) + 1);
  if (IoResult created = ws.fs.CreateUnnamed(folder, temporary.unnamed);
      created && temporary.unnamed) {
    return created;
  }
  IoResult created;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const unsigned number = ws.NextTemporary++;
    temporary.path = folder + ".vialtrex-" + std::to_string(HostProcessId()) + "-" +
                     std::to_string(number) + ".tmp";
    created = ws.fs.CreateNew(temporary.path, temporary.stream);
    if (created) return created;
    if (ws.fs.Kind(temporary.path) == EntryKind::Missing) return created;
  }
  return created;
}

// Whatever state a pending output's bytes are in, they are given up.
void Discard(Workspace& ws, PendingOutput& output) {
  if (output.writing.valid()) output.writing.wait();
  if (!output.temporary.empty()) ws.fs.Remove(output.temporary);
  output.temporary.clear();
  output.unnamed.reset();
}

// Files the temporary to be renamed by the commit. A later output of the
// same name replaces an earlier one, as it would on the disk, so only the
// later one need be flushed and renamed.
void Queue(Workspace& ws, PendingOutput output) {
  const auto [found, added] = ws.PendingByTarget.try_emplace(output.target, ws.Pending.size());
  if (!added && !output.replace) {
    Discard(ws, output);  // a copy never replaces a file
    return;
  }
  if (!added) {
    Discard(ws, ws.Pending[found->second]);
    found->second = ws.Pending.size();
  }
  ws.Pending.push_back(std::move(output));
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind(kSeparator) + 1); }

// Gives every unnamed file its name, by index into `pending`. The targets
// are all distinct, so with thousands of them the second core takes half:
// each name costs a look-up and an entry in the folder.
std::vector<IoResult> PublishUnnamed(std::vector<PendingOutput>& pending) {
  std::vector<IoResult> results(pending.size());
  std::vector<std::size_t> unnamed;
  for (std::size_t index = 0; index < pending.size(); ++index) {
    if (pending[index].unnamed) unnamed.push_back(index);
  }
  const auto publish = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      PendingOutput& output = pending[unnamed[i]];
      results[unnamed[i]] = output.unnamed->Publish(output.target, output.replace);
    }
  };
  std::size_t half = unnamed.size() >= kParallelPublish ? unnamed.size() / 2 : 0;
  std::future<void> second;
  try {
    if (half > 0) second = std::async(std::launch::async, publish, half, unnamed.size());
  } catch (const std::system_error&) {
    half = 0;  // no second thread to be had: all of them here
  }
  publish(0, half > 0 ? half : unnamed.size());
  if (second.valid()) second.get();
  return results;
}

void Commit(Workspace& ws) {
  FinishBackgroundWrites(ws);
  std::vector<PendingOutput> pending = std::move(ws.Pending);
  ws.Pending.clear();
  ws.PendingByTarget.clear();
  ws.NextTemporary = 0;
  ws.PreparedFolder.clear();
  ws.CleanedFolders.clear();
  std::vector<std::string> temporaries;
  bool any = false;
  for (const PendingOutput& output : pending) {
    if (!output.temporary.empty()) temporaries.push_back(output.temporary);
    any = any || output.Live();
  }
  if (!any) return;

  // Nothing takes its name before every byte is on the disk: a flush that
  // fails leaves all the older outputs as they were.
  IoResult flushed = ws.fs.FlushFiles(temporaries);
  if (flushed) {
    std::vector<UnnamedFile*> unnamed;
    for (PendingOutput& output : pending) {
      if (output.unnamed) unnamed.push_back(output.unnamed.get());
    }
    std::vector<IoResult> results(unnamed.size());
    ForEachAtOnce(unnamed.size(), kFlushesAtOnce, [&](std::size_t i) {
      try {
        results[i] = unnamed[i]->Flush();
      } catch (...) {
        results[i].ok = false;  // no room even for the reason
      }
    });
    for (IoResult& result : results) {
      if (!result) {
        flushed = std::move(result);
        break;
      }
    }
  }
  std::vector<IoResult> published;
  if (flushed) published = PublishUnnamed(pending);
  std::vector<std::string> folders;
  std::vector<std::string> failed;
  for (std::size_t index = 0; index < pending.size(); ++index) {
    PendingOutput& output = pending[index];
    if (!output.Live()) continue;
    IoResult renamed = flushed;
    if (renamed) {
      if (output.unnamed) {
        renamed = std::move(published[index]);
      } else {
        renamed = output.replace ? ws.fs.Rename(output.temporary, output.target)
                                 : ws.fs.RenameNoReplace(output.temporary, output.target);
      }
    }
    if (renamed) {
      output.unnamed.reset();
      const std::string folder = FolderOf(output.target);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
      }
      continue;
    }
    Discard(ws, output);
    // A copy whose place another file took meanwhile: the first copy stays.
    if (!output.replace && flushed && ws.fs.Kind(output.target) != EntryKind::Missing) continue;
    ws.Report(output.replace ? Failure::Kind::WriteOutput : Failure::Kind::CopySource,
              output.target, renamed.reason);
    failed.push_back(output.target);
  }
  if (!folders.empty()) {
    if (IoResult synced = ws.fs.FlushFolders(folders); !synced) {
      for (const std::string& folder : folders) {
        ws.Report(Failure::Kind::WriteOutput, folder, synced.reason);
      }
    }
  }
  std::erase_if(ws.WrittenFiles, [&](const std::string& path) {
    return std::find(failed.begin(), failed.end(), path) != failed.end();
  });
}

}  // namespace

IoResult CheckOutputPlace(Workspace& ws, const std::string& path) {
  const EntryIdentity there = ws.fs.Identify(path);
  if (there.SameFileAs(ws.SourceIdentity)) {
    return IoResult::Failure("es el propio fichero original, que nunca se sobrescribe");
  }
  if (there.kind == EntryKind::Folder || there.kind == EntryKind::Other) {
    return IoResult::Failure("ese nombre lo tiene algo que no es un fichero normal");
  }
  return IoResult::Success();
}

namespace {

// The bytes go to a temporary, which is queued for the commit. With
// `background`, an unnamed temporary gets its bytes on another thread.
IoResult WriteThroughTemporary(Workspace& ws, const std::string& path, bool replace,
                               const std::function<IoResult(OutputStream&)>& fill,
                               const std::string& permissionsOf = {},
                               std::function<IoResult(OutputStream&)> background = {}) {
  if (IoResult place = CheckOutputPlace(ws, path); !place) return place;
  Temporary temporary;
  if (IoResult created = CreateTemporary(ws, path, temporary); !created) return created;
  // Before the first byte: whoever may not read the model must not get
  // the chance to open the file while it is being written.
  if (!permissionsOf.empty()) {
    if (temporary.unnamed) {
      temporary.unnamed->NarrowPermissions(permissionsOf);
    } else {
      ws.fs.NarrowPermissions(temporary.path, permissionsOf);
    }
  }
  if (temporary.unnamed && background) {
    OutputStream& stream = *temporary.unnamed;
    std::future<IoResult> writing;
    try {
      writing = std::async(std::launch::async, [&stream, fill = std::move(background)] {
        IoResult result = fill(stream);
        IoResult closed = stream.Close();
        return result ? closed : result;
      });
    } catch (const std::system_error&) {
      // No second thread to be had: the bytes are written here, below.
    }
    if (writing.valid()) {
      Queue(ws, {{}, path, replace, std::move(temporary.unnamed), std::move(writing)});
      return IoResult::Success();
    }
  }
  IoResult result = fill(temporary.Stream());
  IoResult closed = temporary.Stream().Close();
  if (result) result = closed;
  if (!result) {
    if (!temporary.path.empty()) ws.fs.Remove(temporary.path);
    return result;
  }
  Queue(ws, {std::move(temporary.path), path, replace, std::move(temporary.unnamed), {}});
  return result;
}

bool CheckA(const PathParts& source) { return FourthFromEnd(source.folder + source.name) == "."; }
bool CheckB(const PathParts& source) { return FourthFromEnd(source.name) == "."; }

// The name without its last four characters; a shorter name leaves nothing.
std::string BaseName(const PathParts& source) {
  const std::size_t size = source.name.size();
  return size < 4 ? std::string() : source.name.substr(0, size - 4);
}

void WriteOutputFile(Workspace& ws, const std::string& path,
                     const std::function<void(LineSink&)>& lines) {
  OutputCommit commit(ws);
  IoResult result = WriteThroughTemporary(ws, path, true, [&](OutputStream& out) {
    LineSink sink(out);
    lines(sink);
    return sink.Finish();
  });
  if (result) {
    ws.WrittenFiles.push_back(path);
  } else {
    ws.Report(Failure::Kind::WriteOutput, path, result.reason);
  }
}

}  // namespace

OutputCommit::OutputCommit(Workspace& ws) : ws_(ws) { ++ws_.OpenCommits; }

OutputCommit::~OutputCommit() {
  if (--ws_.OpenCommits > 0) return;
  // Also when an exception ends the command: what was written whole is
  // put in place; a destructor must not throw, so a failure here is lost.
  try {
    Commit(ws_);
  } catch (...) {
  }
}

std::size_t PendingMark(const Workspace& ws) { return ws.Pending.size(); }

void DropOutputsSince(Workspace& ws, std::size_t mark) {
  if (mark >= ws.Pending.size()) return;
  for (std::size_t index = mark; index < ws.Pending.size(); ++index) {
    Discard(ws, ws.Pending[index]);
  }
  ws.Pending.erase(ws.Pending.begin() + static_cast<std::ptrdiff_t>(mark), ws.Pending.end());
  std::erase_if(ws.PendingByTarget, [mark](const auto& entry) { return entry.second >= mark; });
}

bool OutputWillExist(Workspace& ws, const std::string& path) {
  return ws.PendingByTarget.count(path) > 0 || ws.fs.Kind(path) != EntryKind::Missing;
}

IoResult WriteWhole(Workspace& ws, const std::string& path, std::string_view bytes, bool replace,
                    const std::string& permissionsOf) {
  OutputCommit commit(ws);
  return WriteThroughTemporary(
      ws, path, replace, [&](OutputStream& out) { return out.Write(bytes); }, permissionsOf);
}

IoResult WriteWholeInBackground(Workspace& ws, const std::string& path, std::string_view bytes,
                                bool replace, const std::string& permissionsOf) {
  OutputCommit commit(ws);
  // A thread costs more than writing a small file.
  std::function<IoResult(OutputStream&)> background;
  if (bytes.size() >= kBackgroundSize) {
    background = [bytes](OutputStream& out) { return out.Write(bytes); };
  }
  return WriteThroughTemporary(
      ws, path, replace, [&](OutputStream& out) { return out.Write(bytes); }, permissionsOf,
      std::move(background));
}

void FinishBackgroundWrites(Workspace& ws) {
  for (std::size_t index = 0; index < ws.Pending.size(); ++index) {
    PendingOutput& output = ws.Pending[index];
    if (!output.writing.valid()) continue;
    const IoResult written = output.writing.get();
    if (written) continue;
    output.unnamed.reset();
    if (const auto found = ws.PendingByTarget.find(output.target);
        found != ws.PendingByTarget.end() && found->second == index) {
      ws.PendingByTarget.erase(found);
    }
    if (!output.replace && OutputWillExist(ws, output.target)) continue;
    ws.Report(output.replace ? Failure::Kind::WriteOutput : Failure::Kind::CopySource,
              output.target, written.reason);
    std::erase(ws.WrittenFiles, output.target);
  }
}

void WriteWaypointOutput(Workspace& ws, const PathParts& source, std::string_view subfolder,
                         const std::function<void(LineSink&)>& lines) {
  if (ws.Points.IsEmpty() || !CheckA(source)) return;
  const std::string folder = PrepareSubfolder(ws, source, subfolder);
  if (!CheckB(source)) return;
  const std::string path = ClaimOutputName(ws, source, folder, BaseName(source), ".wpt");
  if (!path.empty()) WriteOutputFile(ws, path, lines);
}

void WriteRouteOutputs(Workspace& ws, const PathParts& source, std::string_view subfolder,
                       const std::function<void(int row, LineSink&)>& lines) {
  if (ws.Routes.IsEmpty()) return;
  const int rows = ws.Routes.RowCount();
  for (int row = 1; row < rows; ++row) {
    if (!CheckA(source)) return;
    const std::string folder = PrepareSubfolder(ws, source, subfolder);
    if (!CheckB(source)) return;
    // A route number is read from the file: it must not lead the name out
    // of the output folder, nor carry what no file name here may hold.
    const std::string number = HostNamePiece(Trim(ws.Routes.Cell(1, row)));
    const std::string tail = "_R" + number + ".rte";
    if (std::string problem = HostNameProblem(number); !problem.empty()) {
      ws.Report(Failure::Kind::UnsafeRouteNumber, folder + BaseName(source) + tail,
                std::move(problem));
      continue;
    }
    const std::string path = ClaimOutputName(ws, source, folder, BaseName(source), tail);
    if (path.empty()) continue;
    WriteOutputFile(ws, path, [&](LineSink& sink) { lines(row, sink); });
  }
}

void WriteTrackOutputs(Workspace& ws, const PathParts& source, std::string_view subfolder,
                       std::string_view extension,
                       const std::function<void(const Track& track, LineSink&)>& lines) {
  int number = 0;
  for (const Track& track : ws.Tracks) {
    if (track.points.empty()) continue;
    ++number;
    if (!CheckA(source)) return;
    const std::string folder = PrepareSubfolder(ws, source, subfolder);
    if (!CheckB(source)) return;
    std::string tail = number > 1 ? "_T" + DecimalText(number) : std::string();
    tail += extension;
    const std::string path = ClaimOutputName(ws, source, folder, BaseName(source), tail);
    if (path.empty()) continue;
    WriteOutputFile(ws, path, [&](LineSink& sink) { lines(track, sink); });
  }
}

void WriteDocumentOutput(Workspace& ws, const PathParts& source, std::string_view subfolder,
                         std::string_view extension, const std::function<void(LineSink&)>& lines) {
  if (!CheckA(source)) return;
  const std::string folder = PrepareSubfolder(ws, source, subfolder);
  if (!CheckB(source)) return;
  const std::string path = ClaimOutputName(ws, source, folder, BaseName(source), extension);
  if (!path.empty()) WriteOutputFile(ws, path, lines);
}

}  // namespace vialtrex
