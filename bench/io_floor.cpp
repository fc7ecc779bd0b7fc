// The file work a waypoint conversion cannot do without, done the cheapest
// way this host offers, and nothing else: the copy of the source made
// inside the kernel (copy_file_range), one streamed read of the source
// through a reused buffer, and as many bytes written as the conversion
// writes, through that same buffer. With --durable, the written files are
// put on the disk as the converter puts its outputs: an fdatasync of each,
// both at once, then the folders. Timed by `make bench` next to the
// converter.
//
//   vialtrex-io-floor SOURCE COPY OUTPUT OUTPUT_BYTES [--durable]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/speed/at_once.h"

namespace {

constexpr std::size_t kBuffer = 1 << 20;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, size);
    if (wrote <= 0) return false;
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

// In the kernel where the file system allows it, else through the buffer.
bool CopyFile(int from, int to, std::size_t size, char* buffer) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, size - done, 0);
    if (copied <= 0) break;
    done += static_cast<std::size_t>(copied);
  }
  if (done == size) return true;
  if (::lseek(from, static_cast<off_t>(done), SEEK_SET) < 0) return false;
  for (;;) {
    const ssize_t got = ::read(from, buffer, kBuffer);
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, buffer, static_cast<std::size_t>(got))) return false;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  return cut == std::string::npos ? "." : path.substr(0, cut + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && !(argc == 6 && std::strcmp(argv[5], "--durable") == 0)) {
    std::fprintf(stderr, "uso: %s FUENTE COPIA SALIDA BYTES_DE_SALIDA [--durable]\n", argv[0]);
    return 2;
  }
  const bool durable = argc == 6;
  std::unique_ptr<char[]> buffer(new char[kBuffer]);
  const int source = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (source < 0 || ::fstat(source, &info) != 0) return 1;
  const auto size = static_cast<std::size_t>(info.st_size);

  const int copy = ::open(argv[2], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (copy < 0 || !CopyFile(source, copy, size, buffer.get())) return 1;
  if (::close(copy) != 0) return 1;

  if (::lseek(source, 0, SEEK_SET) != 0) return 1;
  for (;;) {
    const ssize_t got = ::read(source, buffer.get(), kBuffer);
    if (got < 0) return 1;
    if (got == 0) break;
  }
  ::close(source);

  // What the output says does not change what writing it costs.
  const std::size_t outputSize = std::strtoull(argv[4], nullptr, 10);
  const int output = ::open(argv[3], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (output < 0) return 1;
  for (std::size_t done = 0; done < outputSize;) {
    const std::size_t piece = std::min(outputSize - done, kBuffer);
    if (!WriteAll(output, buffer.get(), piece)) return 1;
    done += piece;
  }
  if (::close(output) != 0) return 1;
  if (durable) {
    // Both at once, as the converter flushes its outputs.
    std::atomic<bool> failed = false;
    const char* files[] = {argv[2], argv[3]};
    vialtrex::ForEachAtOnce(2, vialtrex::kFlushesAtOnce, [&](std::size_t i) {
      const int fd = ::open(files[i], O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::fdatasync(fd) != 0) failed = true;
      if (fd >= 0) ::close(fd);
    });
    if (failed) return 1;
    for (const std::string& folder : {FolderOf(argv[2]), FolderOf(argv[3])}) {
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0 || ::fsync(fd) != 0) return 1;
      ::close(fd);
    }
  }
  return 0;
}
