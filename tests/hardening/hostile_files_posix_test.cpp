// Hostile inputs where names are bytes, entries can be FIFOs and links,
// and only "/" separates folders.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "hardening/disk_snapshot.h"
#include "hardening/hostile_files.h"

namespace vialtrex::hostile {
namespace {

using testing::TempFolder;

// Each byte as a route number: separators are refused and reported, bytes
// that trimming removes leave an empty number, every other byte names a file.
TEST(HostileFiles, EveryByteAsARouteNumber) {
  TempFolder folder;
  std::string content = kOziRouteHeader + "R,1,uno\r\n" + RoutePoint("1", "P");
  for (int b = 1; b < 256; ++b) {
    if (b == '\n' || b == '\r' || b == ',') continue;
    const std::string number(1, static_cast<char>(b));
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P");
  }
  const CliRun run = Convert({folder.Write("x.rte", content)});
  EXPECT_EQ(run.code, 1);
  std::vector<std::string> expected = {"x.wpt", "x_R.rte"};
  for (int b = 33; b < 256; ++b) {
    if (b == ',' || b == '/' || b == '\\') continue;
    expected.push_back("x_R" + std::string(1, static_cast<char>(b)) + ".rte");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "Compe")) {
    ASSERT_TRUE(entry.is_regular_file()) << entry.path();
    written.push_back(entry.path().filename().string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);
  EXPECT_NE(run.err.find("«" + folder.path() + "Compe/x_R/.rte»"), std::string::npos);
  EXPECT_NE(run.err.find("«" + folder.path() + "Compe/x_R\\.rte»"), std::string::npos);
}

// A terabyte of nothing (a sparse file, as `truncate -s 1T` makes): more
// than the host could hold, refused before a byte of it is read, as an
// unreadable file is, with its name and size; nothing is written.
TEST(HostileFiles, AFileLargerThanMemoryIsRefusedWithItsSize) {
  TempFolder folder;
  const std::string big = folder.Write("big.wpt", "");
  ASSERT_EQ(::truncate(big.c_str(), std::int64_t{1} << 40), 0);
  const CliRun run = Convert({big});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("No se pudo leer el fichero «" + big +
                         "»: ocupa 1 099 511 627 776 bytes (1,0 TiB), más de lo que"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{"big.wpt"});
}

// Route numbers that would name a file elsewhere write nothing, even where
// the folder they point into exists, and are reported.
TEST(HostileFiles, RouteNumbersThatLeaveTheFolder) {
  TempFolder folder;
  folder.MakeFolder("Compe/x_R..");
  std::string content = kOziRouteHeader;
  for (const std::string number : {"1", "../x", "a/b", "\\..\\x", "..", "2"}) {
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P");
  }
  const CliRun run = Convert({folder.Write("x.rte", content)});
  EXPECT_EQ(run.code, 1);
  std::vector<std::string> expected = {
      "Compe/",         "Compe/x.wpt", "Compe/x_R...rte", "Compe/x_R../", "Compe/x_R1.rte",
      "Compe/x_R2.rte", "Ozi/",        "Ozi/x.rte",       "Ozi/x.wpt",    "x.rte"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Tree(folder.path()), expected);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "Compe/x_R.."));
  for (const std::string shown :
       {"Compe/x_R../x.rte»", "Compe/x_Ra/b.rte»", "Compe/x_R\\..\\x.rte»"}) {
    EXPECT_NE(run.err.find(shown), std::string::npos) << shown << "\n" << run.err;
  }
  EXPECT_NE(run.err.find("el número de ruta contiene una barra"), std::string::npos);
}

// An older output that is a link is replaced by a file; what it pointed at
// is never written through.
TEST(HostileFiles, AnOlderOutputThatIsALinkIsReplacedNotFollowed) {
  TempFolder folder;
  TempFolder elsewhere;
  const std::string victim = elsewhere.Write("victim.txt", "untouched");
  folder.MakeFolder("Compe");
  std::filesystem::create_symlink(victim, folder.path() + "Compe/l.wpt");
  const CliRun run = Convert({folder.Write("l.wpt", kOziWaypointHeader + "1,P,1.5,2.5\r\n")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(elsewhere.Read("victim.txt"), "untouched");
  EXPECT_FALSE(std::filesystem::is_symlink(folder.path() + "Compe/l.wpt"));
  EXPECT_NE(folder.Read("Compe/l.wpt").find("W  P_____ A"), std::string::npos);
}

// However a subfolder or an older output leads back to the source, the
// source is never replaced: the output or copy that would be the source is
// refused and reported, everything else is written.
struct LinkCase {
  const char* label;
  const char* source;  // its name; its format decides which folder gets the copy
  std::function<void(const TempFolder&)> make;
  const char* refused;  // the output or copy that is the source
  const char* message;  // how the refusal starts
  const char* written;  // an output that is still written
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

class SourceNeverReplaced : public ::testing::TestWithParam<LinkCase> {};

const std::string kCompeWaypoints =
    "G  WGS 84\r\nU  1\r\nW  Torre A 43.2630000000\xBAN "
    "2.9350000000\xBAW 27-MAR-62 00:00:00 0.000000 Vigia\r\n";
const std::string kOziWaypoints = kOziWaypointHeader + "1,Torre,43.263,-2.935\r\n";

TEST_P(SourceNeverReplaced, RefusedAndReported) {
  const LinkCase& c = GetParam();
  TempFolder folder;
  const std::string bytes = std::string(c.source) == "Compe.wpt" ? kCompeWaypoints : kOziWaypoints;
  const std::string source = folder.Write(c.source, bytes);
  c.make(folder);
  const CliRun run = Convert({source});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(folder.Read(c.source), bytes);
  EXPECT_NE(run.err.find(std::string(c.message) + " «" + folder.path() + c.refused +
                         "»: es el propio fichero original"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(folder.Exists(c.written)) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Posix, SourceNeverReplaced,
    ::testing::Values(
        LinkCase{
            "output_folder_links_to_the_source_folder", "Compe.wpt",
            [](const TempFolder& f) { std::filesystem::create_symlink(".", f.path() + "Ozi"); },
            "Ozi/Compe.wpt", "No se pudo escribir", "Compe/Compe.wpt"},
        LinkCase{
            "copy_folder_links_to_the_source_folder", "x.wpt",
            [](const TempFolder& f) { std::filesystem::create_symlink(".", f.path() + "Ozi"); },
            "Ozi/x.wpt", "No se pudo copiar el fichero original en", "Compe/x.wpt"},
        LinkCase{"older_output_is_a_link_to_the_source", "x.wpt",
                 [](const TempFolder& f) {
                   f.MakeFolder("Compe");
                   std::filesystem::create_symlink("../x.wpt", f.path() + "Compe/x.wpt");
                 },
                 "Compe/x.wpt", "No se pudo escribir", "Ozi/x.wpt"},
        LinkCase{"older_copy_is_a_hard_link_to_the_source", "x.wpt",
                 [](const TempFolder& f) {
                   f.MakeFolder("Ozi");
                   std::filesystem::create_hard_link(f.path() + "x.wpt", f.path() + "Ozi/x.wpt");
                 },
                 "Ozi/x.wpt", "No se pudo copiar el fichero original en", "Compe/x.wpt"}),
    [](const auto& info) { return std::string(info.param.label); });

// Where the copy of the source or an output would go, a folder or a FIFO
// holds the name: each is a reported failure, the entry is left as it was
// and nothing blocks on the FIFO.
TEST(HostileFiles, AnOutputNameHeldByANonFileIsAFailure) {
  TempFolder folder;
  folder.MakeFolder("Ozi/x.wpt");
  folder.MakeFolder("Compe");
  ASSERT_EQ(::mkfifo((folder.path() + "Compe/x.wpt").c_str(), 0600), 0);
  const CliRun run = Convert({folder.Write("x.wpt", kOziWaypoints)});
  EXPECT_EQ(run.code, 1);
  for (const std::string& failed : {"No se pudo copiar el fichero original en «" + folder.path() +
                                        "Ozi/x.wpt»: ese nombre lo tiene algo que no es",
                                    "No se pudo escribir «" + folder.path() +
                                        "Compe/x.wpt»: ese nombre lo tiene algo que no es"}) {
    EXPECT_NE(run.err.find(failed), std::string::npos) << failed << "\n" << run.err;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "Ozi/x.wpt"));
  EXPECT_TRUE(std::filesystem::is_fifo(folder.path() + "Compe/x.wpt"));
}

// Another program rewrites the source over and over while it is converted,
// as `cp` over it does. A read that overlaps a rewrite is refused and asks
// the user to try again, with nothing written; any copy that is written
// holds what the file held at one moment (one version, or the start of
// one while it was being written), never a mix of both.
TEST(HostileFiles, ASourceRewrittenWhileReadIsRefused) {
  TempFolder folder;
  std::string first = kOziWaypointHeader;
  std::string second = kOziWaypointHeader;
  for (int i = 0; i < 100000; ++i) {
    first += "1,Primero" + std::to_string(i) + ",43.263,-2.935\r\n";
    second += "1,Segundo" + std::to_string(i) + ",43.263,-2.935\r\n";
  }
  const std::string source = folder.Write("x.wpt", first);
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    for (int round = 0; !stop; ++round) {
      folder.Write("x.wpt", round % 2 ? first : second);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  int refused = 0;
  for (int attempt = 0; attempt < 300 && refused < 3; ++attempt) {
    std::filesystem::remove_all(folder.path() + "Ozi");
    std::filesystem::remove_all(folder.path() + "Compe");
    const CliRun run = Convert({source});
    if (run.err.find("No se pudo leer el fichero «" + source + "»: " + kChangedWhileRead) !=
        std::string::npos) {
      ++refused;
      EXPECT_EQ(run.code, 1);
      EXPECT_FALSE(folder.Exists("Ozi/x.wpt"));
      EXPECT_FALSE(folder.Exists("Compe/x.wpt"));
    } else if (folder.Exists("Ozi/x.wpt")) {
      const std::string copy = folder.Read("Ozi/x.wpt");
      const auto startOf = [&](const std::string& version) {
        return version.compare(0, copy.size(), copy) == 0;
      };
      EXPECT_TRUE(startOf(first) || startOf(second)) << copy.size() << " bytes\n" << run.err;
    }
  }
  stop = true;
  writer.join();
  EXPECT_GT(refused, 0);
}

// A run stopped dead leaves hidden temporaries named after its process.
// The next run that writes into that folder removes those of processes
// that no longer run or are another program (pid 1 is init), and leaves
// other hidden files alone.
TEST(HostileFiles, TemporariesOfAStoppedRunAreRemovedByTheNext) {
  TempFolder folder;
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  folder.MakeFolder("Compe");
  const std::string stale = "Compe/.vialtrex-" + std::to_string(gone) + "-0.tmp";
  folder.Write(stale, "medio escrito");
  folder.Write("Compe/.vialtrex-1-7.tmp", "de otro programa");
  folder.Write("Compe/.vialtrex-notas.tmp", "del usuario");
  const CliRun run = Convert({folder.Write("x.wpt", kOziWaypoints)});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_FALSE(folder.Exists(stale));
  EXPECT_FALSE(folder.Exists("Compe/.vialtrex-1-7.tmp"));
  EXPECT_EQ(folder.Read("Compe/.vialtrex-notas.tmp"), "del usuario");
  EXPECT_TRUE(folder.Exists("Compe/x.wpt"));
}

// The host's file system, watching the descriptor limit whenever a
// temporary is made.
class LimitWatch final : public ForwardingFileSystem {
 public:
  rlim_t highest = 0;
  int unnamed = 0, named = 0;

  IoResult CreateUnnamed(const std::string& folder, std::unique_ptr<UnnamedFile>& out) override {
    IoResult created = inner_.CreateUnnamed(folder, out);
    unnamed += out ? 1 : 0;
    Note();
    return created;
  }
  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override {
    ++named;
    Note();
    return inner_.CreateNew(path, out);
  }

 private:
  void Note() {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    highest = std::max(highest, limit.rlim_cur);
  }
};

// Under a low descriptor limit (ulimit -n 64), a file of 300 routes is
// converted whole: past the unnamed files the limit leaves room for, the
// outputs go through named temporaries, nothing is left behind, and the
// limit, which the rest of the process and the programs it starts share,
// is never raised.
TEST(HostileFiles, ALowDescriptorLimitIsNeverRaised) {
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  struct rlimit low = before;
  low.rlim_cur = std::min<rlim_t>(64, before.rlim_max);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  TempFolder folder;
  std::string content = kOziRouteHeader;
  for (int route = 1; route <= 300; ++route) {
    const std::string number = std::to_string(route);
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P");
  }
  const std::string path = folder.Write("x.rte", content);
  LimitWatch fs;
  std::ostringstream out, err;
  const int code = RunConvert({path}, out, err, fs);
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(fs.highest, low.rlim_cur);
  EXPECT_GT(fs.unnamed, 0);
  EXPECT_GT(fs.named, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() + "Compe"),
                          std::filesystem::directory_iterator()),
            301);
  EXPECT_TRUE(folder.Exists("Compe/x_R300.rte"));
  EXPECT_EQ(testing::Leftovers(folder.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    PosixEntries, NotAFile,
    ::testing::Values(EntryCase{"fifo", "x.rte",
                                [](const std::string&, const std::string& path) {
                                  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                }},
                      EntryCase{"link_to_itself", "loop.rte",
                                [](const std::string&, const std::string& path) {
                                  std::filesystem::create_symlink(path, path);
                                }},
                      EntryCase{"link_loop", "ida.wpt",
                                [](const std::string& folder, const std::string& path) {
                                  std::filesystem::create_symlink(folder + "vuelta.wpt", path);
                                  std::filesystem::create_symlink(path, folder + "vuelta.wpt");
                                }},
                      EntryCase{"dangling_link", "nada.rte",
                                [](const std::string& folder, const std::string& path) {
                                  std::filesystem::create_symlink(folder + "no-such-file", path);
                                }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vialtrex::hostile
