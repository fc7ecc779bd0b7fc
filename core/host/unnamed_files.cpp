#include "core/host/unnamed_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/host/posix_fd.h"

namespace vialtrex {

#ifdef O_TMPFILE

namespace {

IoResult Failure(int error) { return IoResult::Failure(std::strerror(error)); }

std::atomic<rlim_t> openFiles = 0;
// Linking straight from the descriptor takes a capability that most
// processes lack; once refused, the /proc link is used from then on.
std::atomic<bool> emptyPathLinks = true;

class File final : public UnnamedFile {
 public:
  explicit File(UniqueFd fd) : fd_(std::move(fd)) {}
  ~File() override { Release(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  IoResult Write(std::string_view bytes) override {
    if (const int error = WriteAll(fd_.get(), bytes); error != 0) return Failure(error);
    writeback_.Wrote(fd_.get(), bytes.size());
    return IoResult::Success();
  }

  // The descriptor stays open: closing it would discard the file.
  IoResult Close() override { return IoResult::Success(); }

  void NarrowPermissions(const std::string& like) override {
    struct stat model {};
    struct stat current {};
    if (::stat(like.c_str(), &model) != 0 || ::fstat(fd_.get(), &current) != 0) return;
    const mode_t narrowed = current.st_mode & model.st_mode & 07777;
    if (narrowed != (current.st_mode & 07777)) ::fchmod(fd_.get(), narrowed);
  }

  void TakePermissions(const std::string& like) override {
    struct stat model {};
    if (::stat(like.c_str(), &model) == 0 && S_ISREG(model.st_mode)) {
      ::fchmod(fd_.get(), model.st_mode & 0777);
    }
  }

  IoResult Flush() override {
    if (::fdatasync(fd_.get()) != 0) return Failure(errno);
    return IoResult::Success();
  }

  IoResult Link(const std::string& path) override {
    if (LinkAt(path) != 0) return Failure(errno);
    // Named now: the descriptor is no longer what keeps the file.
    const bool closed = fd_.Close();
    Release();
    if (!closed) return Failure(errno);
    return IoResult::Success();
  }

 private:
  int LinkAt(const std::string& path) {
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_.get());
    if (emptyPathLinks) {
      if (::linkat(fd_.get(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
      if (errno != ENOENT && errno != EPERM) return -1;
      const int first = errno;
      if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        emptyPathLinks = false;
        return 0;
      }
      if (errno == ENOENT) errno = first;
      return -1;
    }
    return ::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  }

  void Release() {
    if (counted_) --openFiles;
    counted_ = false;
  }

  UniqueFd fd_;
  EarlyWriteback writeback_;
  bool counted_ = true;
};

// How many unnamed files may be open at once: half the descriptors the
// process may have, never more than the system lets it have.
rlim_t MostOpen() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 512;
  return limit.rlim_cur / 2;
}

}  // namespace

IoResult CreateUnnamedFile(const std::string& folder, std::unique_ptr<UnnamedFile>& out) {
  out.reset();
  // A file with no name can only be linked through /proc without the
  // capability; with neither, it could never be named.
  static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
  // The last folder whose file system has no unnamed files: a batch of
  // hundreds of files to a FAT stick asks it once.
  static std::mutex mutex;
  static std::string without;
  if (!proc) return IoResult::Success();
  {
    std::lock_guard lock(mutex);
    if (folder == without) return IoResult::Success();
  }
  if (++openFiles > MostOpen()) {
    --openFiles;
    return IoResult::Success();
  }
  UniqueFd fd(
      ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!fd) {
    // Whichever the reason, the named temporary that takes its place
    // reports any real failure.
    const int error = errno;
    --openFiles;
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
      std::lock_guard lock(mutex);
      without = folder;
    }
    return IoResult::Success();
  }
  out = std::make_unique<File>(std::move(fd));
  return IoResult::Success();
}

#else

IoResult CreateUnnamedFile(const std::string&, std::unique_ptr<UnnamedFile>& out) {
  out.reset();
  return IoResult::Success();
}

#endif

}  // namespace vialtrex
