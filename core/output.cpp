#include "core/output.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/output_names.h"
#include "core/speed/at_once.h"
#include "core/temporary_names.h"
#include "core/text.h"

namespace vialtrex {

namespace {
constexpr std::size_t kFlushSize = 1 << 16;
constexpr int kTemporaryAttempts = 1000;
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
  // Within a batch, a folder found or made moments ago need not be asked
  // for again by each of a file's thousands of routes.
  OutputBatch* batch = ws.Batch;
  if (batch == nullptr || folder != batch->preparedFolder) {
    bool ready = ws.fs.Kind(folder) == EntryKind::Folder;
    if (!ready) {
      IoResult made = ws.fs.CreateFolder(folder);
      if (!made) ws.Report(Failure::Kind::CreateFolder, folder, made.reason);
      ready = made.ok;
    }
    if (batch != nullptr) batch->preparedFolder = ready ? folder : std::string();
  }
  folder += kSeparator;
  // What a run stopped dead left here goes before anything new is put in.
  if (batch == nullptr || std::find(batch->cleanedFolders.begin(), batch->cleanedFolders.end(),
                                    folder) == batch->cleanedFolders.end()) {
    ws.fs.RemoveStaleTemporaries(folder);
    if (batch != nullptr) batch->cleanedFolders.push_back(folder);
  }
  return folder;
}

// An output's bytes on their way to its name. Destroyed before Publish
// succeeds, it gives them up and the older file stays as it was.
class PendingFile {
 public:
  virtual ~PendingFile() = default;
  virtual OutputStream& Stream() = 0;
  virtual void TakePermissions(const std::string& like) = 0;
  virtual void NarrowPermissions(const std::string& like) = 0;
  // Called for several files at once, on threads of their own.
  virtual IoResult Flush() = 0;
  virtual IoResult Publish(const std::string& target, bool replace) = 0;
};

namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind(kSeparator) + 1); }

// A hidden file in the target's folder, so the final rename stays on one
// file system and a folder batch never lists it.
class NamedTemporary final : public PendingFile {
 public:
  NamedTemporary(FileSystem& fs, std::string path, std::unique_ptr<OutputStream> stream)
      : fs_(fs), path_(std::move(path)), stream_(std::move(stream)) {}
  ~NamedTemporary() override {
    if (path_.empty()) return;
    try {
      fs_.Remove(path_);
    } catch (...) {
      // No memory even for the reason: the next run removes the file.
    }
  }
  NamedTemporary(const NamedTemporary&) = delete;
  NamedTemporary& operator=(const NamedTemporary&) = delete;

  OutputStream& Stream() override { return *stream_; }
  void TakePermissions(const std::string& like) override { fs_.TakePermissions(path_, like); }
  void NarrowPermissions(const std::string& like) override { fs_.NarrowPermissions(path_, like); }
  IoResult Flush() override { return fs_.FlushFiles({path_}); }
  IoResult Publish(const std::string& target, bool replace) override {
    IoResult renamed = replace ? fs_.Rename(path_, target) : fs_.RenameNoReplace(path_, target);
    if (renamed) path_.clear();
    return renamed;
  }

 private:
  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<OutputStream> stream_;
};

// A file with no name until Publish: a new output is linked to its name in
// one step; one that replaces a file is linked to a hidden name first and
// renamed over the older file, which other programs then see change from
// old and whole to new and whole.
class UnnamedTemporary final : public PendingFile {
 public:
  UnnamedTemporary(OutputBatch& batch, FileSystem& fs, std::unique_ptr<UnnamedFile> file)
      : batch_(batch), fs_(fs), file_(std::move(file)) {}

  OutputStream& Stream() override { return *file_; }
  void TakePermissions(const std::string& like) override { file_->TakePermissions(like); }
  void NarrowPermissions(const std::string& like) override { file_->NarrowPermissions(like); }
  IoResult Flush() override { return file_->Flush(); }
  IoResult Publish(const std::string& target, bool replace) override {
    if (!replace || fs_.Kind(target) == EntryKind::Missing) {
      IoResult linked = file_->Link(target);
      if (linked || !replace || fs_.Kind(target) == EntryKind::Missing) return linked;
    }
    const std::string folder = FolderOf(target);
    IoResult linked;
    std::string hidden;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
      hidden = batch_.TemporaryName(folder);
      linked = file_->Link(hidden);
      if (linked || fs_.Kind(hidden) == EntryKind::Missing) break;
    }
    if (!linked) return linked;
    IoResult renamed = fs_.Rename(hidden, target);
    if (!renamed) fs_.Remove(hidden);
    return renamed;
  }

 private:
  OutputBatch& batch_;
  FileSystem& fs_;
  std::unique_ptr<UnnamedFile> file_;
};

}  // namespace

struct OutputBatch::Entry {
  OutputRequest request;
  std::unique_ptr<PendingFile> file;  // none once a later output of the name took its place
};

OutputBatch::OutputBatch(Workspace& ws) : ws_(ws), outer_(ws.Batch) { ws_.Batch = this; }

OutputBatch::~OutputBatch() {
  entries_.clear();  // each temporary gives its bytes up
  ws_.Batch = outer_;
}

std::string OutputBatch::TemporaryName(const std::string& folder) {
  // The numbers go on from the last one taken: a batch may hold thousands
  // of temporaries in one folder, and each new one must not try all the
  // names before it.
  return folder + TemporaryFileName(HostProcessId(), nextTemporary_++);
}

// An unnamed file where the host has one to give, else a named temporary.
IoResult OutputBatch::CreatePending(const std::string& target, std::unique_ptr<PendingFile>& file) {
  const std::string folder = FolderOf(target);
  std::unique_ptr<UnnamedFile> unnamed;
  if (IoResult created = ws_.fs.CreateUnnamed(folder, unnamed); !created) return created;
  if (unnamed) {
    file = std::make_unique<UnnamedTemporary>(*this, ws_.fs, std::move(unnamed));
    return IoResult::Success();
  }
  IoResult created;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string path = TemporaryName(folder);
    std::unique_ptr<OutputStream> stream;
    created = ws_.fs.CreateNew(path, stream);
    if (created) {
      file = std::make_unique<NamedTemporary>(ws_.fs, std::move(path), std::move(stream));
      return created;
    }
    if (ws_.fs.Kind(path) == EntryKind::Missing) return created;
  }
  return created;
}

// The one place an output's failure is told. A copy that failed because
// another file took its place meanwhile is as good as that one, and no
// failure; a place refused is always one.
IoResult OutputBatch::Fail(const OutputRequest& request, IoResult failure, bool refused) {
  if (!refused && !request.replace && OutputWillExist(ws_, request.path)) {
    results_.push_back({request.path, OutputResult::State::LeftAsItWas, {}});
    return failure;
  }
  ws_.Report(request.failure, request.path, failure.reason);
  results_.push_back({request.path, OutputResult::State::Failed, failure.reason});
  std::erase(ws_.WrittenFiles, request.path);
  return failure;
}

bool OutputBatch::Check(const OutputRequest& request) {
  IoResult place = CheckOutputPlace(ws_, request.path);
  if (!place) Fail(request, place, true);
  return place.ok;
}

IoResult OutputBatch::Add(const OutputRequest& request,
                          const std::function<IoResult(OutputStream&)>& fill) {
  if (IoResult place = CheckOutputPlace(ws_, request.path); !place) {
    return Fail(request, place, true);
  }
  std::unique_ptr<PendingFile> file;
  if (IoResult created = CreatePending(request.path, file); !created) {
    return Fail(request, created);
  }
  // Before the first byte: whoever may not read the older file or the
  // model must not get the chance to open the new one while it is written.
  if (request.replace) file->TakePermissions(request.path);
  if (!request.permissionsOf.empty()) file->NarrowPermissions(request.permissionsOf);
  IoResult written = fill(file->Stream());
  IoResult closed = file->Stream().Close();
  if (written) written = std::move(closed);
  if (!written) {
    file.reset();
    return Fail(request, written);
  }
  const auto [found, added] = byTarget_.try_emplace(request.path, entries_.size());
  if (!added) {
    if (!request.replace) return written;  // a copy never replaces a file
    entries_[found->second].file.reset();
    found->second = entries_.size();
  }
  entries_.push_back({request, std::move(file)});
  return written;
}

void OutputBatch::LeaveAsItIs(const std::string& path) {
  results_.push_back({path, OutputResult::State::LeftAsItWas, {}});
}

bool OutputBatch::Holds(const std::string& path) const { return byTarget_.count(path) > 0; }

std::size_t OutputBatch::Mark() const { return entries_.size(); }

void OutputBatch::DropSince(std::size_t mark) {
  if (mark >= entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(mark), entries_.end());
  std::erase_if(byTarget_, [mark](const auto& entry) { return entry.second >= mark; });
}

std::vector<OutputResult> OutputBatch::Commit() {
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  byTarget_.clear();
  std::erase_if(entries, [](const Entry& entry) { return entry.file == nullptr; });

  // Nothing takes its name before every byte is on the disk: a flush that
  // fails leaves all the older outputs as they were.
  std::vector<IoResult> flushes(entries.size());
  ForEachAtOnce(entries.size(), kFlushesAtOnce, [&](std::size_t i) {
    try {
      flushes[i] = entries[i].file->Flush();
    } catch (...) {
      flushes[i].ok = false;  // no room even for the reason
    }
  });
  IoResult flushed;
  for (IoResult& result : flushes) {
    if (!result) {
      flushed = std::move(result);
      break;
    }
  }
  std::vector<std::string> folders;
  for (Entry& entry : entries) {
    IoResult published = flushed;
    if (published) published = entry.file->Publish(entry.request.path, entry.request.replace);
    entry.file.reset();
    if (!published) {
      Fail(entry.request, std::move(published));
      continue;
    }
    results_.push_back({entry.request.path, OutputResult::State::Written, {}});
    const std::string folder = FolderOf(entry.request.path);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  if (!folders.empty()) {
    if (IoResult synced = ws_.fs.FlushFolders(folders); !synced) {
      for (const std::string& folder : folders) {
        ws_.Report(Failure::Kind::WriteOutput, folder, synced.reason);
      }
    }
  }
  nextTemporary_ = 0;
  preparedFolder.clear();
  cleanedFolders.clear();
  return std::move(results_);
}

void InBatch(Workspace& ws, const std::function<void(OutputBatch&)>& work) {
  if (ws.Batch != nullptr) {
    work(*ws.Batch);
    return;
  }
  OutputBatch own(ws);
  work(own);
  own.Commit();
}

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

bool OutputWillExist(Workspace& ws, const std::string& path) {
  return (ws.Batch != nullptr && ws.Batch->Holds(path)) || ws.fs.Kind(path) != EntryKind::Missing;
}

IoResult WriteWhole(Workspace& ws, const std::string& path, std::string_view bytes, bool replace,
                    const std::string& permissionsOf) {
  IoResult result;
  InBatch(ws, [&](OutputBatch& batch) {
    result = batch.Add({path, replace, Failure::Kind::WriteOutput, permissionsOf},
                       [&](OutputStream& out) { return out.Write(bytes); });
  });
  return result;
}

namespace {

bool CheckA(const PathParts& source) { return FourthFromEnd(source.folder + source.name) == "."; }
bool CheckB(const PathParts& source) { return FourthFromEnd(source.name) == "."; }

// The name without its last four characters; a shorter name leaves nothing.
std::string BaseName(const PathParts& source) {
  const std::size_t size = source.name.size();
  return size < 4 ? std::string() : source.name.substr(0, size - 4);
}

void WriteOutputFile(Workspace& ws, const std::string& path,
                     const std::function<void(LineSink&)>& lines) {
  InBatch(ws, [&](OutputBatch& batch) {
    const IoResult written =
        batch.Add({path, true, Failure::Kind::WriteOutput, {}}, [&](OutputStream& out) {
          LineSink sink(out);
          lines(sink);
          return sink.Finish();
        });
    if (written) ws.WrittenFiles.push_back(path);
  });
}

}  // namespace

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
