// A folder batch over a disk that fails in the ways real disks do. Every
// output must end up either whole and new or whole and as it was, with no
// temporary file left, and each failure must reach the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "hardening/disk_snapshot.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::Call;
using testing::FailingFileSystem;
using testing::Snapshot;
using testing::TakeSnapshot;
using testing::TempFolder;

const std::vector<std::string> kSources = {"a", "b", "c"};

// `routes` routes (two unless told); the names carry `tag` so an older
// output differs from a new one.
std::string OziRoute(const std::string& tag, int points, int routes = 2) {
  std::string text = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n";
  for (int route = 1; route <= routes; ++route) {
    const std::string number = std::to_string(route);
    text += "R,  " + number + ",Ruta " + tag + ",,255\r\n";
    for (int point = 1; point <= points; ++point) {
      const std::string p = std::to_string(point);
      text += "W,  " + number + ",  " + p + ",  " + p + "," + tag + " " + p + ",  40." + p +
              ",  -3." + p + ",38986.6973959, 0, 0, 3,         0,     65535,nota, 0, 0\r\n";
    }
  }
  return text;
}

// a.rte is large enough that its outputs reach the disk in several blocks.
void WriteSources(const TempFolder& folder, const std::string& tag) {
  folder.Write("a.rte", OziRoute(tag, 1500));
  folder.Write("b.rte", OziRoute(tag, 3));
  folder.Write("c.rte", OziRoute(tag, 3));
}

// The outputs of one source in the order the writers produce them.
std::vector<std::string> OutputsOf(const std::string& source) {
  return {"Ozi/" + source + ".wpt", "Compe/" + source + "_R1.rte", "Compe/" + source + "_R2.rte",
          "Compe/" + source + ".wpt"};
}

std::vector<std::string> AllOutputs() {
  std::vector<std::string> all;
  for (const std::string& source : kSources) {
    for (std::string& output : OutputsOf(source)) all.push_back(std::move(output));
  }
  return all;
}

struct CliRun {
  int code;
  std::string out, err;
};

CliRun ConvertFolder(const TempFolder& folder, FileSystem& fs) {
  std::ostringstream out, err;
  const int code = RunConvert({"--all", folder.path() + "a.rte"}, out, err, fs);
  return {code, out.str(), err.str()};
}

// A folder converted once from older sources, whose sources then changed;
// `fresh` is what a healthy run makes of the new sources.
struct Batch {
  TempFolder folder;
  Snapshot old;
  Snapshot fresh;

  explicit Batch(bool dropCompe) {
    WriteSources(folder, "viejo");
    EXPECT_EQ(ConvertFolder(folder, HostFileSystem()).code, 0);
    if (dropCompe) std::filesystem::remove_all(testing::FsPath(folder.path() + "Compe"));
    old = TakeSnapshot(folder.path());
    WriteSources(folder, "nuevo");

    TempFolder reference;
    WriteSources(reference, "nuevo");
    EXPECT_EQ(ConvertFolder(reference, HostFileSystem()).code, 0);
    fresh = TakeSnapshot(reference.path());
  }

  // Outputs in `stale` keep their older bytes (or stay missing), every other
  // output is the new one, and each stale output of a converted source is
  // named in the report. The copies of the sources are old or new, whole.
  void Check(const CliRun& run, const std::vector<std::string>& stale,
             const std::vector<std::string>& converted) const {
    EXPECT_EQ(testing::Leftovers(folder.path()), std::vector<std::string>{});
    const Snapshot now = TakeSnapshot(folder.path());
    for (const std::string& output : AllOutputs()) {
      const bool keepsOld = std::find(stale.begin(), stale.end(), output) != stale.end();
      const auto found = now.find(output);
      if (!keepsOld) {
        ASSERT_NE(found, now.end()) << output;
        EXPECT_TRUE(found->second == fresh.at(output)) << output << " is not the new output";
        continue;
      }
      if (old.count(output) == 0) {
        EXPECT_EQ(found, now.end()) << output;
      } else {
        ASSERT_NE(found, now.end()) << output;
        EXPECT_TRUE(found->second == old.at(output)) << output << " lost its older bytes";
      }
      const std::string source = output.substr(output.find('/') + 1, 1);
      if (std::find(converted.begin(), converted.end(), source) != converted.end()) {
        EXPECT_NE(run.err.find("«" + folder.path() + testing::Native(output) + "»"),
                  std::string::npos)
            << output << " failed without a word:\n"
            << run.err;
      }
    }
    for (const std::string& source : kSources) {
      // A copy is whole: the older one, or the new source's bytes.
      const std::string copy = "Ozi/" + source + ".rte";
      if (old.count(copy) != 0) {
        EXPECT_TRUE(now.at(copy) == old.at(copy) || now.at(copy) == fresh.at(copy)) << copy;
      }
      const bool wasConverted =
          std::find(converted.begin(), converted.end(), source) != converted.end();
      EXPECT_EQ(
          run.out.find(folder.path() + source + ".rte: ruta de OziExplorer") != std::string::npos,
          wasConverted)
          << source << "\n"
          << run.out;
    }
  }
};

std::vector<std::string> OutputsOfAll(std::initializer_list<const char*> sources,
                                      const char* folder = nullptr) {
  std::vector<std::string> all;
  for (const char* source : sources) {
    for (std::string& output : OutputsOf(source)) {
      if (folder == nullptr || output.rfind(folder, 0) == 0) all.push_back(std::move(output));
    }
  }
  return all;
}

struct DiskCase {
  const char* label;
  std::function<FailingFileSystem::Rule(const std::string& folder)> rule;
  const char* reason;
  bool dropCompe;  // no Compe folder before the run, so it must be made
  int exitCode;
  std::vector<std::string> converted;
  std::vector<std::string> stale;
  std::string inErr;  // besides the stale outputs' own reports
};

// Shown by label in test listings rather than as raw bytes.
void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.label; }

class FailingDiskBatch : public ::testing::TestWithParam<DiskCase> {};

void CheckDiskCase(const DiskCase& c, bool unnamed) {
  Batch batch(c.dropCompe);
  FailingFileSystem fs(c.rule(batch.folder.path()), c.reason);
  if (unnamed) fs.UseUnnamedFiles();
  const CliRun run = ConvertFolder(batch.folder, fs);
  EXPECT_EQ(run.code, c.exitCode) << run.err;
  batch.Check(run, c.stale, c.converted);
  std::string inErr = c.inErr;
  for (std::size_t at; (at = inErr.find("{}")) != std::string::npos;) {
    inErr.replace(at, 2, batch.folder.path());
  }
  EXPECT_NE(run.err.find(inErr), std::string::npos) << run.err;
}

// Through named temporaries, and through the host's unnamed files.
TEST_P(FailingDiskBatch, KeepsEveryOutputWholeAndSaysWhatFailed) {
  for (const bool unnamed : {false, true}) {
    SCOPED_TRACE(unnamed ? "unnamed files" : "named temporaries");
    CheckDiskCase(GetParam(), unnamed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingDiskBatch,
    ::testing::Values(DiskCase{"subfolder_cannot_be_made",
                               [](const std::string& f) -> FailingFileSystem::Rule {
                                 return [f](Call call, const std::string& path) {
                                   return call == Call::CreateFolder && path == f + "Compe";
                                 };
                               },
                               "Permiso denegado",
                               true,
                               1,
                               {"a", "b", "c"},
                               OutputsOfAll({"a", "b", "c"}, "Compe/"),
                               "No se pudo crear la carpeta «{}Compe»: Permiso denegado"},
                      DiskCase{"rename_fails",
                               [](const std::string& f) -> FailingFileSystem::Rule {
                                 return [f](Call call, const std::string& path) {
                                   return call == Call::Rename &&
                                          path.rfind(f + testing::Native("Compe/b"), 0) == 0;
                                 };
                               },
                               "Dispositivo ocupado",
                               false,
                               1,
                               {"a", "b", "c"},
                               OutputsOfAll({"b"}, "Compe/"),
                               "Dispositivo ocupado"},
                      // Listed, then gone before its turn: passed over like any missing
                      // file, and the batch goes on; the status says a file asked for was not
                      // converted.
                      DiskCase{"source_vanishes_after_listing",
                               [](const std::string& f) -> FailingFileSystem::Rule {
                                 auto seen = std::make_shared<int>(0);
                                 return [f, seen](Call call, const std::string& path) {
                                   if (call == Call::Kind && path == f + "b.rte" && ++*seen == 2) {
                                     std::filesystem::remove(testing::FsPath(path));
                                   }
                                   return false;
                                 };
                               },
                               "",
                               false,
                               1,
                               {"a", "c"},
                               OutputsOfAll({"b"}),
                               "{}b.rte: no existe o no es un fichero normal"},
                      // Gone between the check and the read: it cannot be read, which ends
                      // the batch as an unreadable file does.
                      DiskCase{"source_vanishes_before_reading",
                               [](const std::string& f) -> FailingFileSystem::Rule {
                                 return [f](Call call, const std::string& path) {
                                   if (call == Call::ReadFile && path == f + "b.rte")
                                     std::filesystem::remove(testing::FsPath(path));
                                   return false;
                                 };
                               },
                               "",
                               false,
                               1,
                               {"a"},
                               OutputsOfAll({"b", "c"}),
                               "No se pudo leer el fichero «{}b.rte»: "},
                      // Nothing takes its name unless all of it is on the disk.
                      DiskCase{"flush_fails",
                               [](const std::string&) -> FailingFileSystem::Rule {
                                 return [](Call call, const std::string&) {
                                   return call == Call::FlushFiles;
                                 };
                               },
                               "Error de entrada/salida",
                               false,
                               1,
                               {"a", "b", "c"},
                               AllOutputs(),
                               "Error de entrada/salida"},
                      // The files are in place, but their names may not survive a
                      // power cut: said, naming the folder.
                      DiskCase{"folder_flush_fails",
                               [](const std::string& f) -> FailingFileSystem::Rule {
                                 return [f](Call call, const std::string& path) {
                                   return call == Call::FlushFolders &&
                                          path == f + testing::Native("Compe/");
                                 };
                               },
                               "Error de entrada/salida",
                               false,
                               1,
                               {"a", "b", "c"},
                               {},
                               "No se pudo escribir «{}Compe"},
                      DiskCase{"source_unreadable_midway",
                               [](const std::string& f) -> FailingFileSystem::Rule {
                                 return [f](Call call, const std::string& path) {
                                   return call == Call::ReadFile && path == f + "b.rte";
                                 };
                               },
                               "Error de entrada/salida",
                               false,
                               1,
                               {"a"},
                               OutputsOfAll({"b", "c"}),
                               "No se pudo leer el fichero «{}b.rte»: Error de entrada/salida"}),
    [](const auto& info) { return std::string(info.param.label); });

// The disk fills up after `room` blocks have reached it and stays full: the
// outputs written before are new, the one being written and all later ones
// keep their older bytes, and the batch still goes through every source.
TEST(FailingDiskBatch, DiskFillsUpDuringAWrite) {
  for (const int room : {0, 1, 5, 9, 14}) {
    for (const bool unnamed : {false, true}) {
      SCOPED_TRACE("room for " + std::to_string(room) + " blocks" + (unnamed ? ", unnamed" : ""));
      Batch batch(false);
      int writes = 0;
      FailingFileSystem fs(
          [&](Call call, const std::string&) { return call == Call::Write && ++writes > room; });
      if (unnamed) fs.UseUnnamedFiles();
      const CliRun run = ConvertFolder(batch.folder, fs);
      EXPECT_EQ(run.code, 1);
      EXPECT_NE(run.err.find("disco lleno"), std::string::npos);

      // The first output that is not new marks where the disk filled up.
      const Snapshot now = TakeSnapshot(batch.folder.path());
      const std::vector<std::string> all = AllOutputs();
      std::size_t full = 0;
      while (full < all.size() && now.at(all[full]) == batch.fresh.at(all[full])) ++full;
      ASSERT_LT(full, all.size());
      batch.Check(run, std::vector<std::string>(all.begin() + static_cast<long>(full), all.end()),
                  kSources);
    }
  }
}

// What the batch asks of the disk, in order: the flushes of files and
// folders, and the renames.
struct DiskLog {
  std::vector<std::pair<Call, std::string>> calls;
  FailingFileSystem::Rule Recorder() {
    return [this](Call call, const std::string& path) {
      if (call == Call::FlushFiles || call == Call::FlushFolders || call == Call::Rename ||
          call == Call::RenameNoReplace) {
        calls.emplace_back(call, path);
      }
      return false;
    };
  }
};

struct Shape {
  const char* label;
  int files;
  int routes;  // in each file
};

// Every file of a command is flushed on its own, before the first takes its
// name, and the folders with one flush, after the last: a command waits for
// its own bytes only, for a batch of many files as for a file of many
// routes.
TEST(DurableOutputs, EachFileFlushedBeforeTheRenamesAndTheFoldersOnceAfter) {
  for (const Shape shape : {Shape{"batch", 60, 2}, Shape{"many_routes", 1, 1500}}) {
    SCOPED_TRACE(shape.label);
    TempFolder folder;
    for (int file = 0; file < shape.files; ++file) {
      folder.Write("r" + std::to_string(file) + ".rte", OziRoute("x", 1, shape.routes));
    }
    DiskLog log;
    FailingFileSystem fs(log.Recorder());
    std::ostringstream out, err;
    ASSERT_EQ(RunConvert({"--all", folder.path() + "r0.rte"}, out, err, fs), 0) << err.str();
    // Per file: its copy, Ozi/r.wpt, Compe/r.wpt and one Compe file per route.
    const std::size_t outputs = static_cast<std::size_t>(shape.files) * (3 + shape.routes);
    EXPECT_EQ(fs.FileFlushes(), static_cast<int>(outputs));
    EXPECT_EQ(fs.FolderFlushes(), 1);

    ASSERT_EQ(log.calls.size(), 2 * outputs + 2);
    for (std::size_t i = 0; i < outputs; ++i) {
      EXPECT_EQ(log.calls[i].first, Call::FlushFiles) << i;
      const Call rename = log.calls[outputs + i].first;
      EXPECT_TRUE(rename == Call::Rename || rename == Call::RenameNoReplace) << outputs + i;
    }
    std::vector<std::string> folders = {log.calls[2 * outputs].second,
                                        log.calls[2 * outputs + 1].second};
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{folder.path() + testing::Native("Compe/"),
                                                 folder.path() + testing::Native("Ozi/")}));
  }
}

// Tracks, GPX inputs and the GPX written with --gpx take the same way to the
// disk as routes and waypoints: every output and the copy flushed before
// the first takes its name, the folders after the last. Too large to
// hold, each is refused unread, naming itself, with nothing written.
TEST(DurableOutputs, TracksAndGpxShareTheFlushAndTheSizeLimit) {
  struct Input {
    const char* name;
    std::string text;
    std::vector<std::string> outputs;  // the copy first
  };
  const std::vector<Input> inputs = {
      {"t.plt",
       "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
       "Reserved 3\r\n0,2,255,Paseo,0,0,2,8421376\r\n2\r\n"
       "40.1,-3.1,1,100,36169.6307194,,\r\n40.2,-3.2,0,200,36169.6307194,,\r\n",
       {"Ozi/t.plt", "Compe/t.trk", "Gpx/t.gpx"}},
      {"g.gpx",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"t\">"
       "<wpt lat=\"40.5\" lon=\"-3.25\"><name>Cima</name></wpt>"
       "<rte><rtept lat=\"40.5\" lon=\"-3.25\"/><rtept lat=\"40.6\" lon=\"-3.3\"/></rte>"
       "<trk><trkseg><trkpt lat=\"40.5\" lon=\"-3.25\"/><trkpt lat=\"40.6\" lon=\"-3.3\"/>"
       "</trkseg></trk></gpx>\n",
       {"Gpx/g.gpx", "Ozi/g.wpt", "Compe/g.wpt", "Ozi/g_R1.rte", "Compe/g_R1.rte", "Ozi/g.plt",
        "Compe/g.trk"}},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    TempFolder folder;
    const std::string path = folder.Write(input.name, input.text);
    std::ostringstream out, err;

    FailingFileSystem small([](Call, const std::string&) { return false; });
    small.SetUsableMemory(30u << 20);  // room for the converter, none for a file
    EXPECT_EQ(RunConvert({"--gpx", path}, out, err, small), 1);
    EXPECT_NE(err.str().find("No se pudo leer el fichero «" + path + "»: ocupa " +
                             std::to_string(input.text.size()) + " bytes"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(folder.Exists(input.outputs[0]));

    DiskLog log;
    FailingFileSystem fs(log.Recorder());
    ASSERT_EQ(RunConvert({"--gpx", path}, out, err, fs), 0) << err.str();
    const std::size_t outputs = input.outputs.size();
    EXPECT_EQ(fs.FileFlushes(), static_cast<int>(outputs));
    EXPECT_EQ(fs.FolderFlushes(), 1);
    ASSERT_GE(log.calls.size(), 2 * outputs);
    std::vector<std::string> renamed;
    for (std::size_t i = 0; i < outputs; ++i) {
      EXPECT_EQ(log.calls[i].first, Call::FlushFiles) << i;
      renamed.push_back(log.calls[outputs + i].second);
    }
    for (std::size_t i = 2 * outputs; i < log.calls.size(); ++i) {
      EXPECT_EQ(log.calls[i].first, Call::FlushFolders) << i;
    }
    std::vector<std::string> expected;
    for (const std::string& output : input.outputs) {
      expected.push_back(folder.path() + testing::Native(output));
    }
    std::sort(renamed.begin(), renamed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(renamed, expected);
  }
}

// A process stopped dead is a death test: forked where the host can fork.
#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
constexpr int kPowerCut = 3;

// The power fails before the `cut`-th rename of the batch's commit: the
// process stops dead there. Every output and every copy of a changed
// source is then as it was or new and whole, the ones not yet renamed are as they were, and the
// temporaries, flushed before the first rename, each hold one new output whole.
TEST(DurableOutputs, APowerCutBeforeTheRenamesLeavesTheOldOutputsWhole) {
  for (const int cut : {1, 6}) {
    SCOPED_TRACE("power cut before rename " + std::to_string(cut));
    Batch batch(false);
    EXPECT_EXIT(
        {
          bool flushed = false;
          int renames = 0;
          FailingFileSystem fs([&](Call call, const std::string&) {
            if (call == Call::FlushFiles) flushed = true;
            if (call == Call::Rename || call == Call::RenameNoReplace) {
              if (!flushed) std::_Exit(kPowerCut + 1);  // a rename before the flush
              if (++renames == cut) std::_Exit(kPowerCut);
            }
            return false;
          });
          ConvertFolder(batch.folder, fs);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(kPowerCut), "");

    const Snapshot now = TakeSnapshot(batch.folder.path());
    // The copies of the changed sources are renewed like the outputs.
    std::vector<std::string> renamed = AllOutputs();
    for (const std::string& source : kSources) renamed.push_back("Ozi/" + source + ".rte");
    int renewed = 0;
    for (const std::string& output : renamed) {
      ASSERT_EQ(now.count(output), 1u) << output;
      const bool isNew = now.at(output) == batch.fresh.at(output);
      EXPECT_TRUE(isNew || now.at(output) == batch.old.at(output)) << output << " is torn";
      renewed += isNew ? 1 : 0;
    }
    EXPECT_EQ(renewed, cut - 1);
    const std::vector<std::string> temporaries = testing::Leftovers(batch.folder.path());
    EXPECT_EQ(temporaries.size(), renamed.size() - static_cast<std::size_t>(cut - 1));
    for (const std::string& temporary : temporaries) {
      const std::string bytes = testing::ReadBytes(temporary);
      EXPECT_TRUE(std::any_of(batch.fresh.begin(), batch.fresh.end(),
                              [&](const auto& output) { return output.second == bytes; }))
          << temporary << " holds no new output whole";
    }
  }
}

struct Stop {
  const char* label;
  Call call;
  bool unnamed;
};

// Stopped dead at any step of the way to the disk, through named
// temporaries or unnamed files, a batch leaves every output and every copy
// as it was or new and whole, and the next run leaves no temporary behind.
// Stopped between the hidden name that an unnamed file takes and its
// rename over the older output, the hidden file holds that output whole.
TEST(DurableOutputs, StoppedAtAnyStepTheNextRunLeavesNothingBehind) {
  for (const Stop stop :
       {Stop{"named: writing", Call::Write, false},
        Stop{"named: flushing", Call::FlushFiles, false},
        Stop{"named: renaming", Call::Rename, false},
        Stop{"named: flushing the folders", Call::FlushFolders, false},
        Stop{"unnamed: creating", Call::CreateUnnamed, true},
        Stop{"unnamed: writing", Call::Write, true},
        Stop{"unnamed: flushing", Call::FlushFiles, true},
        Stop{"unnamed: taking the hidden name", Call::Link, true},
        Stop{"unnamed: between the hidden name and the rename", Call::Rename, true},
        Stop{"unnamed: flushing the folders", Call::FlushFolders, true}}) {
    SCOPED_TRACE(stop.label);
    Batch batch(false);
    EXPECT_EXIT(
        {
          FailingFileSystem fs([&](Call call, const std::string&) {
            if (call == stop.call) std::_Exit(kPowerCut);
            return false;
          });
          if (stop.unnamed) fs.UseUnnamedFiles();
          ConvertFolder(batch.folder, fs);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(kPowerCut), "");

    std::vector<std::string> outputs = AllOutputs();
    for (const std::string& source : kSources) outputs.push_back("Ozi/" + source + ".rte");
    const Snapshot now = TakeSnapshot(batch.folder.path());
    for (const std::string& output : outputs) {
      ASSERT_EQ(now.count(output), 1u) << output;
      EXPECT_TRUE(now.at(output) == batch.fresh.at(output) ||
                  now.at(output) == batch.old.at(output))
          << output << " is torn";
    }
    const std::vector<std::string> left = testing::Leftovers(batch.folder.path());
    if (stop.unnamed && stop.call == Call::Rename) {
      ASSERT_EQ(left.size(), 1u);
      const std::string bytes = testing::ReadBytes(left[0]);
      EXPECT_TRUE(std::any_of(batch.fresh.begin(), batch.fresh.end(),
                              [&](const auto& output) { return output.second == bytes; }))
          << left[0] << " holds no new output whole";
    } else if (stop.unnamed) {
      EXPECT_EQ(left, std::vector<std::string>{});
    }

    EXPECT_EQ(ConvertFolder(batch.folder, HostFileSystem()).code, 0);
    EXPECT_EQ(testing::Leftovers(batch.folder.path()), std::vector<std::string>{});
    const Snapshot after = TakeSnapshot(batch.folder.path());
    for (const std::string& output : outputs) {
      EXPECT_TRUE(after.at(output) == batch.fresh.at(output)) << output;
    }
  }
}

#endif

#ifdef __linux__
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// Every way a batch can fail closes what it opened.
TEST(FailingDiskBatch, NoFailureLeavesADescriptorOpen) {
  for (const Call failing : {Call::ReadFile, Call::Write, Call::Close, Call::Rename, Call::Link,
                             Call::FlushFiles, Call::FlushFolders}) {
    for (const bool unnamed : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(failing)) + (unnamed ? " unnamed" : ""));
      Batch batch(false);
      FailingFileSystem fs([&](Call call, const std::string&) { return call == failing; });
      if (unnamed) fs.UseUnnamedFiles();
      const std::size_t before = OpenDescriptors();
      EXPECT_EQ(ConvertFolder(batch.folder, fs).code, unnamed || failing != Call::Link ? 1 : 0);
      EXPECT_EQ(OpenDescriptors(), before);
    }
  }
}

#endif

}  // namespace
}  // namespace vialtrex
