// Every host call the converter makes goes through this interface, so the
// core builds for other hosts and tests can make any single call fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtrex {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// The outcome of one host call: success, or the system's reason.
struct IoResult {
  bool ok = true;
  std::string reason;
  // The size of a file that ReadFile refused, unread, for being larger than
  // it was allowed to read; 0 for any other outcome.
  std::uint64_t refusedSize = 0;

  static IoResult Success() { return {}; }
  static IoResult Failure(std::string why) { return {false, std::move(why)}; }
  static IoResult TooLarge(std::uint64_t size) { return {false, {}, size}; }
  explicit operator bool() const { return ok; }
};

enum class EntryKind { Missing, RegularFile, Folder, Other };

// What a path leads to, through any link, and which file that is: two
// paths with the same device and file number name one file. Where the host
// cannot tell (`known` false), no two paths are taken for one.
struct EntryIdentity {
  EntryKind kind = EntryKind::Missing;
  bool known = false;
  std::uint64_t device = 0;
  std::uint64_t file = 0;

  bool SameFileAs(const EntryIdentity& other) const {
    return known && other.known && kind != EntryKind::Missing && device == other.device &&
           file == other.file;
  }
};

// The reason ReadFile gives for a file that another program wrote while it
// was being read: neither version was read whole.
inline constexpr const char* kChangedWhileRead =
    "otro programa lo ha cambiado mientras se leía; inténtelo de nuevo";

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual IoResult Write(std::string_view bytes) = 0;
  virtual IoResult Close() = 0;
};

// A new file that has no name yet: nothing of it is left behind when the
// program ends before Link gives it one. Close ends the writing and keeps
// the file; destroying it without a name discards it.
class UnnamedFile : public OutputStream {
 public:
  // As FileSystem::NarrowPermissions and TakePermissions do for a named file.
  virtual void NarrowPermissions(const std::string& like) = 0;
  virtual void TakePermissions(const std::string& like) = 0;
  // Puts the closed file's bytes on the disk, before Link names it. It may
  // be called on another thread than the one that made the file.
  virtual IoResult Flush() = 0;
  // Gives the closed file the name `path`. A name that exists already is
  // left as it is and the call fails: the file never replaces another.
  virtual IoResult Link(const std::string& path) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Follows links; a link loop or a dangling link is Missing.
  virtual EntryKind Kind(const std::string& path) = 0;
  virtual IoResult CreateFolder(const std::string& path) = 0;
  virtual EntryIdentity Identify(const std::string& path) { return {Kind(path)}; }
  // Reads a regular file whole; anything else (FIFO, device) is refused
  // without blocking, and so is a file of more than `limit` bytes, before
  // any of it is read (IoResult::TooLarge). A file that another program
  // writes meanwhile is refused with kChangedWhileRead.
  virtual IoResult ReadFile(const std::string& path, std::string& content, std::uint64_t limit) = 0;
  // The most memory, in bytes, that the host could give this process: what
  // decides whether a file can be held at all.
  virtual std::uint64_t UsableMemory() = 0;
  // Creates a new file that must not exist yet.
  virtual IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) = 0;
  // A new file in `folder` (with its trailing separator) to be named
  // later; `out` stays empty where the host has no such files, or where as
  // many are open as it allows at once, and the caller then writes a named
  // temporary.
  virtual IoResult CreateUnnamed(const std::string& folder, std::unique_ptr<UnnamedFile>& out) {
    (void)folder;
    out.reset();
    return IoResult::Success();
  }
  // Replaces `to` if it exists.
  virtual IoResult Rename(const std::string& from, const std::string& to) = 0;
  // Fails when `to` exists, leaving it untouched.
  virtual IoResult RenameNoReplace(const std::string& from, const std::string& to) = 0;
  virtual IoResult Remove(const std::string& path) = 0;
  // Puts the content of these closed files on the disk, each on its own
  // (fdatasync, FlushFileBuffers), so that a rename that follows cannot
  // outlive them after a power cut. Unnamed files flush themselves. Several
  // calls may run at once, each on a thread of its own.
  virtual IoResult FlushFiles(const std::vector<std::string>& files) = 0;
  // Puts on the disk the entries of these folders, the renames into them.
  virtual IoResult FlushFolders(const std::vector<std::string>& folders) = 0;
  // Takes from `path` every permission that `like` lacks, so a copy of a
  // private file stays private. Best effort: a host or a file system
  // without such permissions leaves the file as it is.
  virtual void NarrowPermissions(const std::string& path, const std::string& like) {
    (void)path;
    (void)like;
  }
  // Gives `path` the permissions of `like`, a regular file that it is to
  // replace, so a replaced output stays as open or as private as it was.
  // Best effort, as NarrowPermissions.
  virtual void TakePermissions(const std::string& path, const std::string& like) {
    (void)path;
    (void)like;
  }
  // Removes from `folder` (with its trailing separator) the temporary
  // files, ".vialtrex-<process>-<number>.tmp", that a process of this
  // program left behind when it was stopped dead and that no process of
  // it still running may be writing. Best effort: a host that cannot tell
  // leaves them.
  virtual void RemoveStaleTemporaries(const std::string& folder) { (void)folder; }
  // Every entry name of a folder except "." and ".." and the host's hidden
  // files (dotfiles here, the hidden or system attribute on Windows), in no
  // set order.
  virtual IoResult ListNames(const std::string& folder, std::vector<std::string>& names) = 0;
  // With its trailing separator.
  virtual std::string ExecutableFolder() = 0;
  virtual std::string CurrentFolder() = 0;
};

// The host's own file system.
FileSystem& HostFileSystem();

// Another file system, call for call: a base for one that changes a few
// calls of it (a benchmark timing the flushes, a test stopping at one).
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner = HostFileSystem()) : inner_(inner) {}

  EntryKind Kind(const std::string& path) override { return inner_.Kind(path); }
  EntryIdentity Identify(const std::string& path) override { return inner_.Identify(path); }
  IoResult CreateFolder(const std::string& path) override { return inner_.CreateFolder(path); }
  IoResult ReadFile(const std::string& path, std::string& content, std::uint64_t limit) override {
    return inner_.ReadFile(path, content, limit);
  }
  std::uint64_t UsableMemory() override { return inner_.UsableMemory(); }
  IoResult CreateUnnamed(const std::string& folder, std::unique_ptr<UnnamedFile>& out) override {
    return inner_.CreateUnnamed(folder, out);
  }
  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override {
    return inner_.CreateNew(path, out);
  }
  IoResult Rename(const std::string& from, const std::string& to) override {
    return inner_.Rename(from, to);
  }
  IoResult RenameNoReplace(const std::string& from, const std::string& to) override {
    return inner_.RenameNoReplace(from, to);
  }
  IoResult Remove(const std::string& path) override { return inner_.Remove(path); }
  IoResult FlushFiles(const std::vector<std::string>& files) override {
    return inner_.FlushFiles(files);
  }
  IoResult FlushFolders(const std::vector<std::string>& folders) override {
    return inner_.FlushFolders(folders);
  }
  void NarrowPermissions(const std::string& path, const std::string& like) override {
    inner_.NarrowPermissions(path, like);
  }
  void TakePermissions(const std::string& path, const std::string& like) override {
    inner_.TakePermissions(path, like);
  }
  void RemoveStaleTemporaries(const std::string& folder) override {
    inner_.RemoveStaleTemporaries(folder);
  }
  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override {
    return inner_.ListNames(folder, names);
  }
  std::string ExecutableFolder() override { return inner_.ExecutableFolder(); }
  std::string CurrentFolder() override { return inner_.CurrentFolder(); }

 protected:
  FileSystem& inner_;
};

}  // namespace vialtrex
