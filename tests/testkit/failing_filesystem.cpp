/*
 * Stands between a test and the host's file system: calls that can be made to fail first put the
 * call and its path to the test's rule, and go on to the host only if it lets them. Streams and
 * unnamed files are wrapped as well, so faults can also strike after a file was opened. Those
 * wrappers ask the rule through a pointer to the FailingFileSystem that made them, which must
 * therefore outlive them. One mutex serializes the rule's runs.
 */
#include "testkit/failing_filesystem.h"

namespace vialtrex::testing {

namespace {

// Passes writes through until the rule says the disk is full: what was
// written before stays, as on a real disk.
class FailingStream final : public OutputStream {
 public:
  FailingStream(std::unique_ptr<OutputStream> inner, std::function<bool(Call)> fails,
                std::string reason)
      : inner_(std::move(inner)), fails_(std::move(fails)), reason_(std::move(reason)) {}

  // A failing write first passes on half of the bytes, rounded down, so 9 bytes leave 4 in the
  // file: callers meet a truncated output, not an untouched one.
  IoResult Write(std::string_view bytes) override {
    if (fails_(Call::Write)) {
      inner_->Write(bytes.substr(0, bytes.size() / 2));
      return IoResult::Failure(reason_);
    }
    return inner_->Write(bytes);
  }
  IoResult Close() override {
    // The host's stream is closed before the rule is asked, so an injected failure does not leave
    // it open.
    IoResult closed = inner_->Close();
    if (fails_(Call::Close)) return IoResult::Failure(reason_);
    return closed;
  }

 private:
  std::unique_ptr<OutputStream> inner_;
  std::function<bool(Call)> fails_;
  std::string reason_;
};

// The host's unnamed file, with the same faults as a named one; it is
// known by its folder until it has a name.
class FailingUnnamed final : public UnnamedFile {
 public:
  // The rule keeps its path argument here, unlike in FailingStream, because Link is asked with the
  // new name and the other calls with the folder.
  FailingUnnamed(std::unique_ptr<UnnamedFile> inner,
                 std::function<bool(Call, const std::string&)> fails, std::string folder,
                 std::string reason)
      : inner_(std::move(inner)),
        fails_(std::move(fails)),
        folder_(std::move(folder)),
        reason_(std::move(reason)) {}

  IoResult Write(std::string_view bytes) override {
    if (fails_(Call::Write, folder_)) {
      inner_->Write(bytes.substr(0, bytes.size() / 2));
      return IoResult::Failure(reason_);
    }
    return inner_->Write(bytes);
  }
  IoResult Close() override {
    IoResult closed = inner_->Close();
    if (fails_(Call::Close, folder_)) return IoResult::Failure(reason_);
    return closed;
  }
  void NarrowPermissions(const std::string& like) override { inner_->NarrowPermissions(like); }
  void TakePermissions(const std::string& like) override { inner_->TakePermissions(like); }
  IoResult Flush() override {
    // Asked as FlushFiles, so one rule covers named and unnamed files; a failure here skips the
    // host's flush.
    if (fails_(Call::FlushFiles, folder_)) return IoResult::Failure(reason_);
    return inner_->Flush();
  }
  IoResult Link(const std::string& path) override {
    if (fails_(Call::Link, path)) return IoResult::Failure(reason_);
    return inner_->Link(path);
  }

 private:
  std::unique_ptr<UnnamedFile> inner_;
  std::function<bool(Call, const std::string&)> fails_;
  std::string folder_;
  std::string reason_;
};

}  // namespace

FailingFileSystem::FailingFileSystem(Rule rule, std::string reason)
    : rule_(std::move(rule)), reason_(std::move(reason)), host_(HostFileSystem()) {}

// The rule runs with the lock held, so counters inside it need no lock of their own. It must not
// call back into a method that asks the rule: the mutex is not recursive.
bool FailingFileSystem::Fails(Call call, const std::string& path) const {
  const std::lock_guard lock(mutex_);
  return rule_(call, path);
}

// There is no result to carry a reason, so a failure shows as a missing entry.
EntryKind FailingFileSystem::Kind(const std::string& path) {
  if (Fails(Call::Kind, path)) return EntryKind::Missing;
  return host_.Kind(path);
}

// Shares Call::Kind, so a rule that hides a path from Kind hides its identity too.
EntryIdentity FailingFileSystem::Identify(const std::string& path) {
  if (Fails(Call::Kind, path)) return {};
  return host_.Identify(path);
}

IoResult FailingFileSystem::CreateFolder(const std::string& path) {
  if (Fails(Call::CreateFolder, path)) return IoResult::Failure(reason_);
  return host_.CreateFolder(path);
}

IoResult FailingFileSystem::ReadFile(const std::string& path, std::string& content,
                                     std::uint64_t limit) {
  if (Fails(Call::ReadFile, path)) return IoResult::Failure(reason_);
  return host_.ReadFile(path, content, limit);
}

std::uint64_t FailingFileSystem::UsableMemory() {
  return memory_ != 0 ? memory_ : host_.UsableMemory();
}

IoResult FailingFileSystem::CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) {
  if (Fails(Call::CreateNew, path)) return IoResult::Failure(reason_);
  std::unique_ptr<OutputStream> inner;
  IoResult created = host_.CreateNew(path, inner);
  // The host's own failure is returned as it is, and out is left untouched.
  if (!created) return created;
  // The path is captured by value because the stream is used after this call has returned.
  out = std::make_unique<FailingStream>(
      std::move(inner), [this, path](Call call) { return Fails(call, path); }, reason_);
  return created;
}

IoResult FailingFileSystem::CreateUnnamed(const std::string& folder,
                                          std::unique_ptr<UnnamedFile>& out) {
  // Success does not promise a file: with unnamed files off, out is null and the rule is not
  // asked. Callers must test out as well as the result.
  out.reset();
  if (!unnamed_) return IoResult::Success();
  if (Fails(Call::CreateUnnamed, folder)) return IoResult::Failure(reason_);
  std::unique_ptr<UnnamedFile> inner;
  IoResult created = host_.CreateUnnamed(folder, inner);
  if (inner) {
    out = std::make_unique<FailingUnnamed>(
        std::move(inner), [this](Call call, const std::string& path) { return Fails(call, path); },
        folder, reason_);
  }
  return created;
}

IoResult FailingFileSystem::Rename(const std::string& from, const std::string& to) {
  // Renames are judged by their destination, so a rule names the final file and not the temporary.
  if (Fails(Call::Rename, to)) return IoResult::Failure(reason_);
  return host_.Rename(from, to);
}

// Returns nothing, so there is no failure to inject and the rule is not asked.
void FailingFileSystem::NarrowPermissions(const std::string& path, const std::string& like) {
  host_.NarrowPermissions(path, like);
}

void FailingFileSystem::TakePermissions(const std::string& path, const std::string& like) {
  host_.TakePermissions(path, like);
}

IoResult FailingFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
  if (Fails(Call::RenameNoReplace, to)) return IoResult::Failure(reason_);
  return host_.RenameNoReplace(from, to);
}

IoResult FailingFileSystem::Remove(const std::string& path) {
  if (Fails(Call::Remove, path)) return IoResult::Failure(reason_);
  return host_.Remove(path);
}

IoResult FailingFileSystem::FlushFiles(const std::vector<std::string>& files) {
  {
    // The lock covers the counter alone, since Fails takes the same mutex and would deadlock under
    // it. Counting comes first, so failed flushes are counted too.
    const std::lock_guard lock(mutex_);
    ++fileFlushes_;
  }
  // The whole list is put to the rule before the host flushes anything: a fault on the last file
  // leaves the earlier ones unflushed by this call.
  for (const std::string& file : files) {
    if (Fails(Call::FlushFiles, file)) return IoResult::Failure(reason_);
  }
  return host_.FlushFiles(files);
}

IoResult FailingFileSystem::FlushFolders(const std::vector<std::string>& folders) {
  // Counted once per call, however many folders it has and even if the rule then fails it.
  ++folderFlushes_;
  for (const std::string& folder : folders) {
    if (Fails(Call::FlushFolders, folder)) return IoResult::Failure(reason_);
  }
  return host_.FlushFolders(folders);
}

void FailingFileSystem::RemoveStaleTemporaries(const std::string& folder) {
  host_.RemoveStaleTemporaries(folder);
}

IoResult FailingFileSystem::ListNames(const std::string& folder, std::vector<std::string>& names) {
  if (Fails(Call::ListNames, folder)) return IoResult::Failure(reason_);
  return host_.ListNames(folder, names);
}

std::string FailingFileSystem::ExecutableFolder() { return host_.ExecutableFolder(); }
std::string FailingFileSystem::CurrentFolder() { return host_.CurrentFolder(); }

}  // namespace vialtrex::testing
