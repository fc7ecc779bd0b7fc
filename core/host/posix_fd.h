// What both POSIX host files need of a descriptor: its owner and the loop
// that writes all of a buffer to it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

namespace vialtrex {

// Owns one descriptor: whatever path a call leaves by, an exception
// included, the descriptor is closed.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now and says whether the close succeeded: a write that the
  // system could only report on close must not go unnoticed.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

// All of `bytes`, however many calls it takes; 0, or the errno that ended it.
inline int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Hands an output's bytes to the disk while the conversion goes on, so
// that the flush before the rename waits for what is still unwritten
// only. A hint: the flush is what makes the bytes durable, and a host
// without it loses nothing but time. Measured with wpt200k next to its
// durable floor in bench/run_bench.sh: the copy of the source, written
// before the points are read, is on the disk by the time they are.
class EarlyWriteback {
 public:
  void Wrote(int fd, std::size_t size) {
    pending_ += size;
    if (pending_ < kAtLeast) return;
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, static_cast<off_t>(from_), static_cast<off_t>(pending_),
                      SYNC_FILE_RANGE_WRITE);
#else
    static_cast<void>(fd);
#endif
    from_ += pending_;
    pending_ = 0;
  }

 private:
  // Fewer calls than writes: a few requests per megabyte cost nothing.
  static constexpr std::size_t kAtLeast = std::size_t{1} << 20;
  std::uint64_t from_ = 0;
  std::size_t pending_ = 0;
};

}  // namespace vialtrex
