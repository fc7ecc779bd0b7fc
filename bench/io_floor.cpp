// The file work a waypoint conversion cannot do without, and nothing else:
// read the source whole into memory, write it again as the copy, and write
// a second file as large as the converted one. Timed by `make bench` next
// to the converter and `cp`, it shows how much of the converter's time is
// the disk's and the fresh memory's rather than the conversion's.
//
//   vialtrex-io-floor SOURCE COPY OUTPUT OUTPUT_BYTES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBlock = 1 << 16;

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, std::min(size, kBlock));
    if (wrote <= 0) return false;
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "uso: %s FUENTE COPIA SALIDA BYTES_DE_SALIDA\n", argv[0]);
    return 2;
  }
  const int source = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (source < 0 || ::fstat(source, &info) != 0) return 1;
  const auto size = static_cast<std::size_t>(info.st_size);
  // Fresh memory, as the converter's own buffer is on a single conversion.
  std::unique_ptr<char[]> bytes(new char[size + 1]);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t read = ::read(source, bytes.get() + got, size - got);
    if (read <= 0) return 1;
    got += static_cast<std::size_t>(read);
  }
  ::close(source);

  const int copy = ::open(argv[2], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (copy < 0 || !WriteAll(copy, bytes.get(), size) || ::close(copy) != 0) return 1;

  // The output's bytes are the source's again, as often as needed: what
  // they say does not change what writing them costs.
  const std::size_t outputSize = std::strtoull(argv[4], nullptr, 10);
  const int output = ::open(argv[3], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (output < 0) return 1;
  for (std::size_t done = 0; done < outputSize && size > 0;) {
    const std::size_t piece = std::min(outputSize - done, size);
    if (!WriteAll(output, bytes.get(), piece)) return 1;
    done += piece;
  }
  return ::close(output) == 0 ? 0 : 1;
}
