// The file work of a conversion into thousands of small files, done the
// cheapest plain way, and nothing else: in a new folder, create, write and
// close COUNT files that hold TOTAL_BYTES between them. With --durable, they
// are put on the disk as the converter puts its outputs: once all are
// written, an fdatasync of each, eight at a time (as core/speed/at_once.h
// makes them), then one fsync of the folder. Timed by `make bench` next to
// the 10 000-route conversion.
//
//   vialtrex-create-floor FOLDER COUNT TOTAL_BYTES [--durable]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/speed/at_once.h"

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "--durable") == 0)) {
    std::fprintf(stderr, "uso: %s CARPETA FICHEROS BYTES_EN_TOTAL [--durable]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const long count = std::atol(argv[2]);
  const unsigned long long total = std::strtoull(argv[3], nullptr, 10);
  const bool durable = argc == 5;
  if (count <= 0 || ::mkdir(folder.c_str(), 0777) != 0) return 1;
  // The same mean size for every file; the first ones take the remainder.
  const std::size_t each = total / static_cast<unsigned long long>(count);
  const std::size_t extra = total % static_cast<unsigned long long>(count);
  const std::vector<char> bytes(each + 1, 'x');
  std::string path;
  for (long i = 0; i < count; ++i) {
    path = folder + "/f_R" + std::to_string(i) + ".rte";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return 1;
    const std::size_t size = each + (static_cast<std::size_t>(i) < extra ? 1 : 0);
    if (size > 0 && ::write(fd, bytes.data(), size) != static_cast<ssize_t>(size)) return 1;
    if (::close(fd) != 0) return 1;
  }
  if (durable) {
    std::atomic<bool> failed = false;
    vialtrex::ForEachAtOnce(static_cast<std::size_t>(count), vialtrex::kFlushesAtOnce,
                            [&](std::size_t i) {
                              const std::string file = folder + "/f_R" + std::to_string(i) + ".rte";
                              const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
                              if (fd < 0 || ::fdatasync(fd) != 0) failed = true;
                              if (fd >= 0) ::close(fd);
                            });
    if (failed) return 1;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) return 1;
    ::close(fd);
  }
  return 0;
}
