// The command line as a child process under an address-space limit, as
// `ulimit -v` sets one: whichever thread runs out of memory, the file is
// refused with the words the user knows from a file too large to read,
// nothing of it is written, and the rest of a batch is converted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const char* const kRefusal = "más de lo que este equipo puede tener en memoria para convertirlo";

struct ChildRun {
  bool exited = false;  // false: ended by a signal (an abort, a crash)
  int code = -1;
  std::string err;
};

ChildRun RunLimited(const std::vector<std::string>& args, rlim_t addressSpace,
                    const std::string& errFile) {
  std::vector<char*> argv;
  std::string program = VIALTREX_CONVERT;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const struct rlimit limit { addressSpace, addressSpace };
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_WRONLY);
    if (err < 0 || null < 0 || ::dup2(err, 2) < 0 || ::dup2(null, 1) < 0 ||
        ::setrlimit(RLIMIT_AS, &limit) != 0) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ChildRun run;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
  run.exited = WIFEXITED(status);
  run.code = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
  if (FILE* file = std::fopen(errFile.c_str(), "rb")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) run.err.append(buffer, got);
    std::fclose(file);
  }
  return run;
}

std::string OziWaypoints(int points) {
  std::string text = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";
  char line[200];
  for (int i = 1; i <= points; ++i) {
    std::snprintf(line, sizeof line,
                  "%4d,WP%06d,  %.6f,  %.6f,38986.6973959,  0, 1, 3,         0,     65535,"
                  "comentario %d, 0, 0,    0,  -777, 6, 0,17,0,10.0,2,,,\r\n",
                  i, i, 40 + i * 1e-6, -3 - i * 1e-6, i);
    text += line;
  }
  return text;
}

// Short lines: a million points in 12 MB, so the file passes the check
// made before reading and memory runs out while the points are stored.
std::string OziTrack(int points) {
  std::string text =
      "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
      "Reserved 3\r\n0,2,255,track,0,0,2,8421376\r\n" +
      std::to_string(points) + "\r\n";
  for (int i = 0; i < points; ++i) text += "4" + std::to_string(i % 10) + ",-3,0,1,1\n";
  return text;
}

// Every entry below `folder` whose name starts with `stem`, in any folder.
std::vector<std::string> OutputsNamed(const std::string& folder, const std::string& stem) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = std::filesystem::relative(entry.path(), folder).string();
    if (entry.path().filename().string().rfind(stem, 0) == 0 &&
        relative.find('/') != std::string::npos) {
      found.push_back(relative);
    }
  }
  return found;
}

struct LimitCase {
  const char* label;
  const char* name;                 // the large file
  std::string (*content)();         // its bytes
  std::vector<rlim_t> limitsInKiB;  // each run in a fresh copy
  bool batch;                       // nine small tracks beside it, converted with --all
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

class MemoryLimit : public ::testing::TestWithParam<LimitCase> {};

// Under each limit the run ends by itself, never by a signal. A file it
// could not hold is named with the refusal and left without a single
// output or copy; a file it converted has all of them; in a batch the
// small files are converted whatever happened to the large one. At least
// one of the limits must hit the refusal, or the case tests nothing.
TEST_P(MemoryLimit, RefusesTheFileAndGoesOn) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  const LimitCase& c = GetParam();
  const std::string content = c.content();
  int refused = 0;
  for (const rlim_t kib : c.limitsInKiB) {
    SCOPED_TRACE("limit " + std::to_string(kib) + " KiB");
    TempFolder folder;
    const std::string big = folder.Write(c.name, content);
    if (c.batch) {
      for (int i = 1; i <= 9; ++i)
        folder.Write("pequeño" + std::to_string(i) + ".plt", OziTrack(50));
    }
    std::vector<std::string> args;
    if (c.batch) args.push_back("--all");
    args.push_back(big);
    TempFolder logs;
    const ChildRun run = RunLimited(args, kib << 10, logs.path() + "err.txt");
    ASSERT_TRUE(run.exited) << "ended by signal " << -run.code << "\n" << run.err;
    const std::string stem = std::filesystem::path(c.name).stem().string();
    if (run.err.find("No se pudo convertir «" + big + "»: ocupa") != std::string::npos) {
      ++refused;
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.err.find(kRefusal), std::string::npos) << run.err;
      EXPECT_EQ(OutputsNamed(folder.path(), stem), std::vector<std::string>{}) << run.err;
    } else if (run.err.find("No se pudo leer el fichero «" + big + "»") == std::string::npos) {
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_EQ(OutputsNamed(folder.path(), stem).size(), 2u) << run.err;
    }
    if (c.batch) {
      for (int i = 1; i <= 9; ++i) {
        const std::string name = "pequeño" + std::to_string(i);
        EXPECT_TRUE(folder.Exists("Compe/" + name + ".trk")) << name << "\n" << run.err;
        EXPECT_TRUE(folder.Exists("Ozi/" + name + ".plt")) << name << "\n" << run.err;
      }
    }
  }
  EXPECT_GT(refused, 0) << "no limit made memory run out while converting";
}

INSTANTIATE_TEST_SUITE_P(Posix, MemoryLimit,
                         ::testing::Values(LimitCase{"waypoints_200000",
                                                     "puntos.wpt",
                                                     [] { return OziWaypoints(200000); },
                                                     {130000, 150000},
                                                     false},
                                           LimitCase{"track_1000000",
                                                     "track.plt",
                                                     [] { return OziTrack(1000000); },
                                                     {80000, 100000},
                                                     false},
                                           LimitCase{"batch_around_the_track",
                                                     "track.plt",
                                                     [] { return OziTrack(1000000); },
                                                     {90000, 110000},
                                                     true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vialtrex
