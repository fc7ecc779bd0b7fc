// The POSIX implementation of the file-system layer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/filesystem.h"
#include "core/speed/large_pages.h"

namespace vialtrex {
namespace {

IoResult FromErrno() { return IoResult::Failure(std::strerror(errno)); }

class FdOutputStream final : public OutputStream {
 public:
  explicit FdOutputStream(int fd) : fd_(fd) {}
  ~FdOutputStream() override {
    if (fd_ >= 0) ::close(fd_);
  }

  IoResult Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return FromErrno();
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return IoResult::Success();
  }

  IoResult Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return FromErrno();
    return IoResult::Success();
  }

 private:
  int fd_;
};

class HostFs final : public FileSystem {
 public:
  EntryKind Kind(const std::string& path) override {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return EntryKind::Missing;
    if (S_ISREG(info.st_mode)) return EntryKind::RegularFile;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
  }

  IoResult CreateFolder(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) != 0) return FromErrno();
    return IoResult::Success();
  }

  IoResult ReadFile(const std::string& path, std::string& content) override {
    content.clear();
    // O_NONBLOCK keeps a FIFO swapped in after the caller's check from
    // blocking the open; fstat then refuses anything but a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FromErrno();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      IoResult failure = FromErrno();
      ::close(fd);
      return failure;
    }
    if (!S_ISREG(info.st_mode)) {
      ::close(fd);
      return IoResult::Failure("no es un fichero normal");
    }
    content.reserve(static_cast<std::size_t>(info.st_size));
    PreferLargePages(content.data(), content.capacity());
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        IoResult failure = FromErrno();
        ::close(fd);
        content.clear();
        return failure;
      }
      if (got == 0) break;
      content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return IoResult::Success();
  }

  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FromErrno();
    out = std::make_unique<FdOutputStream>(fd);
    return IoResult::Success();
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

  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override {
    names.clear();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return FromErrno();
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name.empty() || name[0] == '.') continue;  // hidden, and "." and ".."
      names.emplace_back(name);
    }
    ::closedir(dir);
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
