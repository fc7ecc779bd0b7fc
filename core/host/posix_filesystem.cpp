// The POSIX implementation of the file-system layer.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysinfo.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string_view>
#include <utility>

#include "core/filesystem.h"
#include "core/host/posix_fd.h"
#include "core/host/unnamed_files.h"
#include "core/speed/at_once.h"
#include "core/speed/large_pages.h"
#include "core/temporary_names.h"

namespace vialtrex {
namespace {

IoResult FromErrno() { return IoResult::Failure(std::strerror(errno)); }

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

class FdOutputStream final : public OutputStream {
 public:
  explicit FdOutputStream(UniqueFd fd) : fd_(std::move(fd)) {}

  IoResult Write(std::string_view bytes) override {
    if (const int error = WriteAll(fd_.get(), bytes); error != 0) {
      return IoResult::Failure(std::strerror(error));
    }
    writeback_.Wrote(fd_.get(), bytes.size());
    return IoResult::Success();
  }

  IoResult Close() override {
    if (!fd_.Close()) return FromErrno();
    return IoResult::Success();
  }

 private:
  UniqueFd fd_;
  EarlyWriteback writeback_;
};

IoResult FsyncPath(const std::string& path, int flags) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags));
  if (!fd) return FromErrno();
  if (::fsync(fd.get()) != 0) return FromErrno();
  return IoResult::Success();
}

// Whether `process` may still be writing its temporaries: it runs, and
// (where /proc tells) it is this program, not another that took its number.
bool MayStillWrite(unsigned long process) {
  if (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%lu/comm", process);
  UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
  if (!fd) return true;
  char comm[32] = {};
  const ssize_t got = ::read(fd.get(), comm, sizeof comm - 1);
  if (got <= 0) return true;
  return std::string_view(comm, static_cast<std::size_t>(got)).substr(0, 8) == "vialtrex";
}

class HostFs final : public FileSystem {
 public:
  EntryKind Kind(const std::string& path) override {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return EntryKind::Missing;
    if (S_ISREG(info.st_mode)) return EntryKind::RegularFile;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
  }

  EntryIdentity Identify(const std::string& path) override {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    const EntryKind kind = S_ISREG(info.st_mode)   ? EntryKind::RegularFile
                           : S_ISDIR(info.st_mode) ? EntryKind::Folder
                                                   : EntryKind::Other;
    return {kind, true, static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino)};
  }

  IoResult CreateFolder(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) != 0) return FromErrno();
    return IoResult::Success();
  }

  IoResult ReadFile(const std::string& path, std::string& content, std::uint64_t limit) override {
    content.clear();
    // O_NONBLOCK keeps a FIFO swapped in after the caller's check from
    // blocking the open; fstat then refuses anything but a regular file.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return FromErrno();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return FromErrno();
    if (!S_ISREG(info.st_mode)) return IoResult::Failure("no es un fichero normal");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit) return IoResult::TooLarge(size);
    // The size passed the limit, yet the memory may still be missing (other
    // programs took it meanwhile, or the system never overcommits).
    try {
      content.reserve(static_cast<std::size_t>(size));
      PreferLargePages(content.data(), content.capacity());
      char buffer[1 << 16];
      for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
          if (errno == EINTR) continue;
          IoResult failure = FromErrno();
          content.clear();
          return failure;
        }
        if (got == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (content.size() + static_cast<std::size_t>(got) > limit) {
          const std::uint64_t grown = content.size() + static_cast<std::size_t>(got);
          std::string().swap(content);
          return IoResult::TooLarge(grown);
        }
        content.append(buffer, static_cast<std::size_t>(got));
      }
    } catch (const std::bad_alloc&) {
      std::string().swap(content);
      return IoResult::TooLarge(size);
    }
    // Nothing here keeps another program from writing the file meanwhile
    // (`cp` over it, an editor saving): bytes taken from both versions
    // would be converted and copied as if they were one file.
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0) return FromErrno();
    if (after.st_size != info.st_size || content.size() != size ||
        after.st_mtim.tv_sec != info.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != info.st_mtim.tv_nsec) {
      std::string().swap(content);
      return IoResult::Failure(kChangedWhileRead);
    }
    return IoResult::Success();
  }

  std::uint64_t UsableMemory() override {
    std::uint64_t usable = UINT64_MAX;
#ifdef __linux__
    // Memory and swap together: with the system's default overcommit, no
    // single allocation beyond them succeeds.
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
      usable = (static_cast<std::uint64_t>(info.totalram) + info.totalswap) * info.mem_unit;
    }
#endif
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
      struct rlimit limit {};
      if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        usable = std::min<std::uint64_t>(usable, limit.rlim_cur);
      }
    }
    return usable;
  }

  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) return FromErrno();
    out = std::make_unique<FdOutputStream>(std::move(fd));
    return IoResult::Success();
  }

  IoResult CreateUnnamed(const std::string& folder, std::unique_ptr<UnnamedFile>& out) override {
    return CreateUnnamedFile(folder, out);
  }

  void NarrowPermissions(const std::string& path, const std::string& like) override {
    struct stat model {};
    struct stat current {};
    if (::stat(like.c_str(), &model) != 0 || ::lstat(path.c_str(), &current) != 0) return;
    // A link put in the file's place must not pass the change on elsewhere.
    if (!S_ISREG(current.st_mode)) return;
    const mode_t narrowed = current.st_mode & model.st_mode & 07777;
    if (narrowed != (current.st_mode & 07777)) {
      ::fchmodat(AT_FDCWD, path.c_str(), narrowed, AT_SYMLINK_NOFOLLOW);
    }
  }

  void TakePermissions(const std::string& path, const std::string& like) override {
    struct stat model {};
    struct stat current {};
    if (::stat(like.c_str(), &model) != 0 || !S_ISREG(model.st_mode) ||
        ::lstat(path.c_str(), &current) != 0 || !S_ISREG(current.st_mode)) {
      return;
    }
    ::fchmodat(AT_FDCWD, path.c_str(), model.st_mode & 0777, AT_SYMLINK_NOFOLLOW);
  }

  IoResult Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return FromErrno();
    return IoResult::Success();
  }

  IoResult RenameNoReplace(const std::string& from, const std::string& to) override {
    // A hard link never replaces its target, so no other writer can be
    // overwritten between a check and the rename.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return IoResult::Success();
    }
    if (errno == EEXIST) return FromErrno();
    // Some file systems have no hard links: fall back to check-then-rename.
    if (Kind(to) != EntryKind::Missing) {
      errno = EEXIST;
      return FromErrno();
    }
    return Rename(from, to);
  }

  IoResult Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return FromErrno();
    return IoResult::Success();
  }

  // Each file on its own, so a conversion waits for its own bytes only,
  // never for what other programs left unsaved on the same disk (as a
  // flush of the whole file system would), and FUSE volumes pass each
  // flush on to the device. Several wait at a time, so the journal commits
  // them together.
  IoResult FlushFiles(const std::vector<std::string>& files) override {
    std::vector<int> errors(files.size(), 0);
    ForEachAtOnce(files.size(), kFlushesAtOnce, [&](std::size_t i) {
      UniqueFd fd(::open(files[i].c_str(), O_RDONLY | O_CLOEXEC));
      if (!fd || ::fdatasync(fd.get()) != 0) errors[i] = errno;
    });
    for (const int error : errors) {
      if (error != 0) return IoResult::Failure(std::strerror(error));
    }
    return IoResult::Success();
  }

  IoResult FlushFolders(const std::vector<std::string>& folders) override {
    std::set<std::string> distinct(folders.begin(), folders.end());
    for (const std::string& folder : distinct) {
      if (IoResult synced = FsyncPath(folder, O_DIRECTORY); !synced) return synced;
    }
    return IoResult::Success();
  }

  void RemoveStaleTemporaries(const std::string& folder) override {
    UniqueDir dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (dir == nullptr) return;
    const auto self = static_cast<unsigned long>(::getpid());
    while (const dirent* entry = ::readdir(dir.get())) {
      unsigned long process = 0;
      if (!TemporaryOwner(entry->d_name, process) || process == self) continue;
      if (!MayStillWrite(process)) ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
  }

  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override {
    names.clear();
    UniqueDir dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (dir == nullptr) return FromErrno();
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string_view name = entry->d_name;
      if (name.empty() || name[0] == '.') continue;  // hidden, and "." and ".."
      names.emplace_back(name);
    }
    return IoResult::Success();
  }

  std::string ExecutableFolder() override {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return CurrentFolder();
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind(kSeparator) + 1);
  }

  std::string CurrentFolder() override {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return std::string(1, kSeparator);
    std::string folder(buffer);
    if (folder.back() != kSeparator) folder += kSeparator;
    return folder;
  }
};

}  // namespace

FileSystem& HostFileSystem() {
  static HostFs host;
  return host;
}

}  // namespace vialtrex
