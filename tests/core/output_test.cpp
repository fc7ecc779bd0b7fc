/*
 * Runs the route and waypoint writers, and the output batch on its own, against real temporary
 * folders, and checks which files appear, what they hold and which failures are recorded. The
 * writer cases fill the workspace's tables in memory through FillRoutes, call one or more writers,
 * then compare folder listings and ws.Failures with what is expected. Disk errors come from a file
 * system that asks a predicate whether a call should fail; it is handed to the workspace when that
 * is constructed.
 */
#include "core/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/compe_route.h"
#include "formats/compe_waypoints.h"
#include "formats/ozi_route.h"
#include "formats/ozi_waypoints.h"
#include "hardening/disk_snapshot.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::Call;
using testing::CrLf;
using testing::FailingFileSystem;
using testing::TempFolder;

// A workspace whose tables hold routes with the given numbers, one point
// each, as if a route file had been read from `folder`.
PathParts FillRoutes(Workspace& ws, const TempFolder& folder, const std::string& sourceName,
                     const std::vector<std::string>& numbers) {
  InitTables(ws);
  ws.DatumText = "WGS 84";
  // Row 0 holds the titles, so data starts at 1. GrowFor comes first so that the row count covers
  // the cells set after it.
  int row = 1;
  for (const std::string& number : numbers) {
    ws.Routes.GrowFor(row);
    ws.Routes.SetCell(1, row, number);
    ws.Points.GrowFor(row);
    ws.Points.SetCell(1, row, number);
    ws.Points.SetCell(3, row, "P" + std::to_string(row));
    ws.Points.SetCell(4, row, "40.5");
    ws.Points.SetCell(5, row, "-3.5");
    ++row;
  }
  // No source file is written: the writers get only these name parts and the tables, so a case can
  // use whatever source name it needs.
  return {folder.path(), sourceName};
}

// A missing folder reads as an empty one, so a case can expect no files without the folder having
// been made. Directory order is unspecified, hence the sort.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(testing::FsPath(folder))) return names;
  for (const auto& entry : std::filesystem::directory_iterator(testing::FsPath(folder))) {
    names.push_back(testing::Utf8(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct NameCase {
  std::string source;
  std::vector<std::string> routes;
  std::vector<std::string> compeFiles;  // empty: no Compe folder at all
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.source << " with routes " << ::testing::PrintToString(c.routes);
}

class OutputNames : public ::testing::TestWithParam<NameCase> {};

// Both Compe writers run on the same tables. Failures must stay empty in the cases that write
// nothing too: a source name or table that yields no output is not an error.
TEST_P(OutputNames, FollowTheSourceNameAndRouteNumbers) {
  TempFolder folder;
  Workspace ws;
  const PathParts source = FillRoutes(ws, folder, GetParam().source, GetParam().routes);
  WriteCompeRoutes(ws, source);
  WriteCompeWaypoints(ws, source);
  EXPECT_EQ(Names(folder.path() + "Compe"), GetParam().compeFiles);
  EXPECT_TRUE(ws.Failures.empty());
}

// Only the last extension is dropped, so a.b.rte gives a.b_R7.rte, with the blanks around the 7
// trimmed; .rte leaves an empty base and gives _R1.rte. An empty number in row 2 still gets a
// file, r_R.rte, while in row 1 it makes the whole table count as empty.
INSTANTIATE_TEST_SUITE_P(
    Sources, OutputNames,
    ::testing::Values(
        NameCase{"Ruta1.rte", {"1", "2"}, {"Ruta1.wpt", "Ruta1_R1.rte", "Ruta1_R2.rte"}},
        NameCase{"a.b.rte", {" 7 "}, {"a.b.wpt", "a.b_R7.rte"}},
        NameCase{".rte", {"1"}, {".wpt", "_R1.rte"}}, NameCase{"Ruta.rtex", {"1"}, {}},
        NameCase{"Ruta", {"1"}, {}}, NameCase{"r.rte", {"1", ""}, {"r.wpt", "r_R.rte", "r_R1.rte"}},
        NameCase{"r.rte", {"", "1"}, {}},  // row 1 without a number: an empty table
        NameCase{"d.rte", {"x y", "-1"}, {"d.wpt", "d_R-1.rte", "d_Rx y.rte"}}));

TEST(Output, RouteNumbersThatLeaveTheFolderWriteNothingAndAreReported) {
  TempFolder folder;
  Workspace ws;
  // Good numbers stand first and last, so the refused ones between them must not stop the writer.
  // The literal is split after \x01 because the hex escape would take the d as another digit.
  const PathParts source = FillRoutes(ws, folder, "r.rte",
                                      {"1", "../x", "a/b", "\\..\\x",
                                       "c\x01"
                                       "d",
                                       "2"});
  WriteCompeRoutes(ws, source);
  EXPECT_EQ(Names(folder.path() + "Compe"), (std::vector<std::string>{"r_R1.rte", "r_R2.rte"}));
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"Compe"}));
  ASSERT_EQ(ws.Failures.size(), 4u);
  for (const Failure& failure : ws.Failures) {
    EXPECT_EQ(failure.kind, Failure::Kind::UnsafeRouteNumber);
  }
  // Failures come in row order, so the first belongs to ../x, and its path shows the number as
  // given.
  EXPECT_EQ(ws.Failures[0].path, folder.path() + "Compe" + kSeparator + "r_R../x.rte");
}

TEST(Output, ReplacesAnOlderFileNeverAppends) {
  TempFolder folder;
  folder.MakeFolder("Ozi");
  folder.Write("Ozi/w.wpt", "old content that is longer than the new one\n");
  Workspace ws;
  const PathParts source = FillRoutes(ws, folder, "w.wpt", {"W"});
  WriteOziWaypoints(ws, source);
  const std::string written = folder.Read("Ozi/w.wpt");
  // rfind from position 0 can match only at the very start, so new text appended after the old
  // content would fail here.
  EXPECT_EQ(written.rfind("OziExplorer Waypoint File Version 1.1\r\n", 0), 0u);
  EXPECT_EQ(written.find("old content"), std::string::npos);
  EXPECT_EQ(Names(folder.path() + "Ozi"), std::vector<std::string>{"w.wpt"});
}

TEST(Output, AnEmptyTableWritesNothingAndMakesNoFolder) {
  TempFolder folder;
  Workspace ws;
  const PathParts source = FillRoutes(ws, folder, "e.rte", {});
  WriteOziWaypoints(ws, source);
  WriteCompeRoutes(ws, source);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{});
}

// Each failure keeps the older output whole, leaves no temporary file and
// is reported with the path and the system's reason.
struct DiskCase {
  const char* label;
  Call call;
};

void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.label; }

class FailingDisk : public ::testing::TestWithParam<DiskCase> {};

TEST_P(FailingDisk, KeepsTheOlderOutputWhole) {
  TempFolder folder;
  folder.MakeFolder("Ozi");
  const std::string old = CrLf({"older output"});
  folder.Write("Ozi/f.wpt", old);
  // The predicate looks at the call alone, so the chosen one fails whatever the path. The older
  // file has to survive a failure at creating, writing, closing or renaming.
  FailingFileSystem fs([&](Call call, const std::string&) { return call == GetParam().call; });
  Workspace ws(fs);
  const PathParts source = FillRoutes(ws, folder, "f.wpt", {"W"});
  WriteOziWaypoints(ws, source);
  EXPECT_EQ(folder.Read("Ozi/f.wpt"), old);
  EXPECT_EQ(Names(folder.path() + "Ozi"), std::vector<std::string>{"f.wpt"});
  ASSERT_EQ(ws.Failures.size(), 1u);
  EXPECT_EQ(ws.Failures[0].kind, Failure::Kind::WriteOutput);
  EXPECT_EQ(ws.Failures[0].path, testing::Native(folder.path() + "Ozi/f.wpt"));
  EXPECT_EQ(ws.Failures[0].reason, "disco lleno");
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingDisk,
                         ::testing::Values(DiskCase{"create", Call::CreateNew},
                                           DiskCase{"write", Call::Write},
                                           DiskCase{"close", Call::Close},
                                           DiskCase{"rename", Call::Rename}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Output, AFolderThatCannotBeMadeIsReportedOnceAndOtherWritersGoOn) {
  TempFolder folder;
  // Only making the Compe folder fails; Ozi must still be made and filled.
  FailingFileSystem fs([&](Call call, const std::string& path) {
    return call == Call::CreateFolder && path == folder.path() + "Compe";
  });
  Workspace ws(fs);
  const PathParts source = FillRoutes(ws, folder, "r.rte", {"1", "2", "3"});
  WriteCompeRoutes(ws, source);
  WriteOziWaypoints(ws, source);
  EXPECT_TRUE(folder.Exists("Ozi/r.wpt"));
  // One failure must exist before index 0 is read. The total checked below is 1 for the folder + 3
  // for the routes = 4, which also shows that the Ozi writer added none.
  ASSERT_GE(ws.Failures.size(), 1u);
  EXPECT_EQ(ws.Failures[0],
            (Failure{Failure::Kind::CreateFolder, folder.path() + "Compe", "disco lleno"}));
  // one folder failure, then one per route file that could not be written
  EXPECT_EQ(ws.Failures.size(), 4u);
}

// The command gets one result per output of its batch: written, failed
// with the reason (which the batch reported), or left as it was (a copy
// whose name a file already holds). A batch given up before its commit
// leaves every older file as it was and no temporary, on either path.
TEST(OutputBatch, OneResultPerOutputAndNothingUntilTheCommit) {
  // This predicate never fails a call, so the two rounds differ only in the file system used. The
  // cast in the loop gives both list entries one type, which the braces need.
  FailingFileSystem named([](Call, const std::string&) { return false; });
  for (FileSystem* fs : {&HostFileSystem(), static_cast<FileSystem*>(&named)}) {
    SCOPED_TRACE(fs == &named ? "named" : "host");
    TempFolder folder;
    folder.Write("viejo.txt", "viejo");
    folder.Write("copia.txt", "la primera");
    std::filesystem::create_directory(testing::FsPath(folder.path() + "carpeta"));
    Workspace ws(*fs);
    // The callback holds only a view of the bytes, so they must outlive the batch; string literals
    // do.
    const auto fill = [](std::string_view bytes) {
      return [bytes](OutputStream& out) { return out.Write(bytes); };
    };
    {
      // Leaves scope without a Commit. By then the pending output must be discarded and ws.Batch
      // null again, before the next batch is made.
      OutputBatch abandoned(ws);
      EXPECT_TRUE(abandoned.Add({folder.path() + "viejo.txt", true, Failure::Kind::WriteOutput, {}},
                                fill("nuevo")));
    }
    EXPECT_EQ(folder.Read("viejo.txt"), "viejo");
    EXPECT_EQ(testing::Leftovers(folder.path()), std::vector<std::string>{});
    EXPECT_EQ(ws.Batch, nullptr);

    OutputBatch batch(ws);
    EXPECT_TRUE(batch.Add({folder.path() + "viejo.txt", true, Failure::Kind::WriteOutput, {}},
                          fill("nuevo")));
    // A folder already holds this name, so Add itself returns false; the batch stays usable for
    // the next output.
    EXPECT_FALSE(
        batch.Add({folder.path() + "carpeta", true, Failure::Kind::WriteOutput, {}}, fill("x")));
    // With false an existing file wins: Add still succeeds, but Commit answers LeftAsItWas and no
    // failure is recorded.
    EXPECT_TRUE(batch.Add({folder.path() + "copia.txt", false, Failure::Kind::CopySource, {}},
                          fill("la segunda")));
    EXPECT_EQ(folder.Read("viejo.txt"), "viejo");
    const std::vector<OutputResult> results = batch.Commit();

    using State = OutputResult::State;
    std::vector<std::pair<std::string, State>> got;
    for (const OutputResult& result : results) got.emplace_back(result.path, result.state);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, State>>{
                       {folder.path() + "carpeta", State::Failed},
                       {folder.path() + "copia.txt", State::LeftAsItWas},
                       {folder.path() + "viejo.txt", State::Written}}));
    EXPECT_EQ(folder.Read("viejo.txt"), "nuevo");
    EXPECT_EQ(folder.Read("copia.txt"), "la primera");
    ASSERT_EQ(ws.Failures.size(), 1u);
    EXPECT_EQ(ws.Failures[0].path, folder.path() + "carpeta");
    EXPECT_EQ(testing::Leftovers(folder.path()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vialtrex
