/*
 * Exercises opening one route or waypoint file from its raw bytes to its result: cutting it into
 * lines, recognising its format, copying the source and converting it. Most tests write a small
 * file into a temporary folder, set up the workspace with InitTables, open the file, then look at
 * three places: the returned OpenResult, the workspace's tables and failures, and the files left
 * on disk. The opened paths share one workspace per test, so a second open shows what the first
 * one left behind. Failures of the disk or of memory come from a FailingFileSystem handed to the
 * workspace, whose predicate picks the call and path that fail.
 */
#include "conversion/opening.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/paths.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

struct SplitCase {
  std::string content;
  std::vector<std::string> lines;
};

// GoogleTest finds this overload by argument lookup and uses it to show a failing case.
// PrintToString escapes the control bytes, so a CR, LF or NUL can be told apart in the message.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << "content " << ::testing::PrintToString(c.content);
}

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

// CR, LF and the pair CR LF each end one line, and a NUL ends the whole content. The pair counts
// only in that order: "a\n\rb" gives "a", "" and "b", since the LF closes "a" and the CR then
// closes an empty line. A final line end adds no empty line after it.
TEST_P(SplitLinesTest, CutsAtCrLfNulAsLoadedFilesAre) {
  const auto lines = SplitLines(GetParam().content);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), GetParam().lines);
}

// The two cases with a NUL pass their length, 4 and 5, because a string built from the bare
// literal would stop at the NUL and never hold the bytes after it.
INSTANTIATE_TEST_SUITE_P(
    Contents, SplitLinesTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"a\nb", {"a", "b"}}, SplitCase{"a\rb\r", {"a", "b"}},
                      SplitCase{"a\n\rb", {"a", "", "b"}}, SplitCase{"a\r\r\nb", {"a", "", "b"}},
                      SplitCase{"\n\n", {"", ""}}, SplitCase{" \tx \n", {" \tx "}},
                      SplitCase{std::string("a\n\0b", 4), {"a"}},
                      SplitCase{std::string("a\0b\nc", 5), {"a"}}));

// Opens `content` written as `name` in a fresh folder with the given command.
struct Opened {
  TempFolder folder;
  Workspace ws;
  OpenResult result;
};

// Calling this again on the same Opened with the same name overwrites the source in the same
// folder but keeps what earlier opens wrote there, such as the copy under Ozi.
void OpenIn(Opened& o, const std::string& name, const std::string& content, bool route) {
  const std::string path = o.folder.Write(name, content);
  InitTables(o.ws);
  o.result = route ? OpenRouteFile(o.ws, path) : OpenWaypointFile(o.ws, path);
}

struct RecognitionCase {
  const char* label;
  std::string content;
  bool route;
  // Formats expected in the order they are reported; an empty list also means the status must be
  // Unrecognised.
  std::vector<Format> formats;
};

void PrintTo(const RecognitionCase& c, std::ostream* out) { *out << c.label; }

class RecognitionTest : public ::testing::TestWithParam<RecognitionCase> {};

// The name x.dat is the same for every case and favours no format, so the outcome rests on the
// content and on which command opens it.
TEST_P(RecognitionTest, FirstTwoLinesDecideTheFormat) {
  Opened o;
  OpenIn(o, "x.dat", GetParam().content, GetParam().route);
  EXPECT_EQ(o.result.recognised, GetParam().formats);
  EXPECT_EQ(o.result.status,
            GetParam().formats.empty() ? OpenStatus::Unrecognised : OpenStatus::Converted);
}

// "OziExplorer Route" is 17 characters long. After these 184 it ends at character 201, one past
// the 200 looked at, while after 183 it ends at exactly 200 and is still found.
const std::string kPad(184, 'x');

// The route command wants the G in the first column, while the waypoint command accepts a blank
// before it. The last case meets both route tests at once and must report both formats, Ozi first,
// and still convert.
INSTANTIATE_TEST_SUITE_P(
    Lines, RecognitionTest,
    ::testing::Values(
        RecognitionCase{
            "ozi_route", "OziExplorer Route File Version 1.0\nWGS 84\n", true, {Format::OziRoute}},
        RecognitionCase{
            "ozi_route_as_waypoints", "OziExplorer Route File Version 1.0\nW\n", false, {}},
        RecognitionCase{"lower_case", "oziexplorer route\nWGS 84\n", true, {}},
        RecognitionCase{"words_past_200", kPad + "OziExplorer Route\nx\n", true, {}},
        RecognitionCase{"words_ending_at_200",
                        std::string(183, 'x') + "OziExplorer Route\nx\n",
                        true,
                        {Format::OziRoute}},
        RecognitionCase{"compe_route", "G  WGS 84\nU  1\n", true, {Format::CompeRoute}},
        RecognitionCase{"compe_route_single_g", "G\n  U\n", true, {Format::CompeRoute}},
        RecognitionCase{"compe_route_blank_before_g", " G  WGS 84\nU  1\n", true, {}},
        RecognitionCase{"compe_route_g_tab", "G\tWGS 84\nU  1\n", true, {}},
        RecognitionCase{"compe_route_blank_u_line", "G  WGS 84\n   \n", true, {}},
        RecognitionCase{
            "compe_waypoints_blank_before_g", " G  WGS 84\n U\n", false, {Format::CompeWaypoints}},
        RecognitionCase{
            "compe_route_as_waypoints", "G  WGS 84\nU  1\n", false, {Format::CompeWaypoints}},
        RecognitionCase{"ozi_waypoints",
                        "OziExplorer Waypoint File Version 1.1\nWGS 84\n",
                        false,
                        {Format::OziWaypoints}},
        RecognitionCase{"both_route_tests",
                        "G OziExplorer Route\nU\n",
                        true,
                        {Format::OziRoute, Format::CompeRoute}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Open, MissingFilesAndFoldersArePassedOverUntouched) {
  Opened o;
  InitTables(o.ws);
  o.ws.Points.SetCell(1, 1, "W");
  o.folder.MakeFolder("dir.rte");
  // The folder carries a route file's extension, so a name that looks right is not enough to be
  // taken for a file.
  for (const std::string& path :
       {std::string(), o.folder.path() + "none.rte", o.folder.path() + "dir.rte"}) {
    EXPECT_EQ(OpenRouteFile(o.ws, path).status, OpenStatus::NotAFile) << path;
  }
  EXPECT_EQ(o.ws.Points.Cell(1, 1), "W");
}

TEST(Open, OneLineGivesTheWarningAndKeepsTheTables) {
  Opened o;
  InitTables(o.ws);
  o.ws.Points.SetCell(3, 1, "kept");
  // The length 20 covers 17 letters, the NUL, the LF and the x. The NUL ends the content, so the
  // LF and x after it make no second line and the file is too short to be recognised.
  const std::string path = o.folder.Write("a.rte", std::string("OziExplorer Route\0\nx", 20));
  EXPECT_EQ(OpenRouteFile(o.ws, path).status, OpenStatus::TooShort);
  EXPECT_EQ(o.ws.Points.Cell(3, 1), "kept");
  EXPECT_FALSE(o.folder.Exists("Ozi"));
}

TEST(Open, UnrecognisedFileClearsTheTablesAndCopiesNothing) {
  Opened o;
  InitTables(o.ws);
  o.ws.Points.SetCell(3, 1, "old");
  OpenIn(o, "a.wpt", "OziExplorer Route File Version 1.0\nWGS 84\n", false);
  EXPECT_EQ(o.result.status, OpenStatus::Unrecognised);
  EXPECT_EQ(o.ws.Points.Cell(3, 1), "");
  EXPECT_FALSE(o.folder.Exists("Ozi"));
  EXPECT_FALSE(o.folder.Exists("Compe"));
}

// The copy follows the source: replaced when the source changed, left
// alone (not even rewritten) when it holds the same bytes.
TEST(Open, TheCopyOfASourceFollowsItsBytes) {
  Opened o;
  const std::string first = "OziExplorer Waypoint File Version 1.1\nWGS 84\nReserved 2\ngarmin\n";
  OpenIn(o, "a.wpt", first, false);
  EXPECT_EQ(o.folder.Read("Ozi/a.wpt"), first);
  // A first copy replaces nothing, so it is not listed; the second open below, with changed bytes,
  // lists the copy's path.
  EXPECT_TRUE(o.result.copiesReplaced.empty());
  const std::string second = first + "1,X,1.0,2.0\n";
  OpenIn(o, "a.wpt", second, false);
  EXPECT_EQ(o.folder.Read("Ozi/a.wpt"), second);
  EXPECT_EQ(o.result.copiesReplaced,
            std::vector<std::string>{o.folder.path() + testing::Native("Ozi/a.wpt")});

  const auto copyTime =
      std::filesystem::last_write_time(testing::FsPath(o.folder.path() + "Ozi/a.wpt"));
  // Moving the copy's time back an hour makes a rewrite visible: the clock may be too coarse to
  // tell two writes made moments apart.
  std::filesystem::last_write_time(testing::FsPath(o.folder.path() + "Ozi/a.wpt"),
                                   copyTime - std::chrono::hours(1));
  OpenIn(o, "a.wpt", second, false);
  EXPECT_TRUE(o.result.copiesReplaced.empty());
  EXPECT_EQ(std::filesystem::last_write_time(testing::FsPath(o.folder.path() + "Ozi/a.wpt")),
            copyTime - std::chrono::hours(1));
}

TEST(Open, TheCopyHoldsEveryByteEvenPastANul) {
  Opened o;
  // The 34 bytes are the 33 spelled out and the literal's own closing NUL. Line splitting stops at
  // the first NUL, after two lines, but the copy must hold the bytes beyond it as well.
  const std::string content("OziExplorer Waypoint\nWGS 84\n\0tail", 34);
  OpenIn(o, "n.wpt", content, false);
  EXPECT_EQ(o.folder.Read("Ozi/n.wpt"), content);
}

TEST(Open, AnUnreadableFileIsReportedWithItsReason) {
  TempFolder folder;
  const std::string path = folder.Write("a.rte", "OziExplorer Route\nWGS 84\n");
  testing::FailingFileSystem fs(
      [&](testing::Call call, const std::string& p) {
        return call == testing::Call::ReadFile && p == path;
      },
      "permiso denegado");
  // The workspace is given fs and is declared after it, so it is destroyed first.
  Workspace ws(fs);
  InitTables(ws);
  const OpenResult result = OpenRouteFile(ws, path);
  EXPECT_EQ(result.status, OpenStatus::Unreadable);
  EXPECT_EQ(result.reason, "permiso denegado");
  EXPECT_TRUE(ws.FileLines.empty());
}

// The conversion holds about three times the file and 30 MiB of its own: a
// file that fits is read, one byte more is refused unread, as unreadable,
// naming its size, with the tables and the disk left as they were.
TEST(Open, AFileThatCannotBeHeldIsRefusedUnread) {
  TempFolder folder;
  const std::string fits = folder.Write("a.wpt", "OziExplorer Waypoint\nWGS 84\n1,C,40,-3\n");
  const std::string over = folder.Write("b.wpt", "OziExplorer Waypoint\nWGS 84\n1,C,40,-3\n\n");
  const std::uint64_t size = std::filesystem::file_size(testing::FsPath(fits));
  testing::FailingFileSystem fs([](testing::Call, const std::string&) { return false; });
  // The limit is exact for the first file. It has 38 bytes, so the limit is 31457280 + 114 =
  // 31457394; the second, with one more LF, has 39 and would need 31457397.
  fs.SetUsableMemory((30u << 20) + 3 * size);
  Workspace ws(fs);
  InitTables(ws);

  EXPECT_EQ(OpenWaypointFile(ws, fits).status, OpenStatus::Converted);
  const std::string before(ws.Points.Cell(3, 1));
  const OpenResult refused = OpenWaypointFile(ws, over);
  EXPECT_EQ(refused.status, OpenStatus::Unreadable);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // reason begins with the size and leaves the rest of its wording free.
  EXPECT_EQ(refused.reason.rfind("ocupa " + std::to_string(size + 1) + " bytes", 0), 0u)
      << refused.reason;
  // The same workspace has just converted the first file, so this also shows that none of that
  // file's lines remain after the refusal.
  EXPECT_TRUE(ws.FileLines.empty());
  EXPECT_EQ(ws.Points.Cell(3, 1), before);
  EXPECT_FALSE(folder.Exists("Ozi/b.wpt"));
}

TEST(Open, AFailedCopyIsReportedAndTheConversionGoesOn) {
  TempFolder folder;
  const std::string path =
      folder.Write("a.wpt", "OziExplorer Waypoint\nWGS 84\nR2\ngarmin\n1,Cumbre,40.5,-3.5\n");
  // Fails just the rename that puts a first copy in place, which must not overwrite an existing
  // file. The output under Compe has another path and goes through.
  testing::FailingFileSystem fs([&](testing::Call call, const std::string& p) {
    return call == testing::Call::RenameNoReplace &&
           p == testing::Native(folder.path() + "Ozi/a.wpt");
  });
  Workspace ws(fs);
  InitTables(ws);
  const OpenResult result = OpenWaypointFile(ws, path);
  EXPECT_EQ(result.status, OpenStatus::Converted);
  // The lost copy shows in the workspace's failures and not in the status, which stays Converted.
  // The size is asserted first because the next line indexes the entry.
  ASSERT_EQ(ws.Failures.size(), 1u);
  EXPECT_EQ(ws.Failures[0].kind, Failure::Kind::CopySource);
  EXPECT_FALSE(folder.Exists("Ozi/a.wpt"));
  EXPECT_TRUE(folder.Exists("Compe/a.wpt"));
}

// The folder keeps its final separator, so folder and name joined give the path back. Without a
// separator the folder is empty, and a path ending in one has an empty name.
TEST(SplitPath, CutsAtTheLastSeparator) {
  EXPECT_EQ(SplitPath("/a/b.rte").folder, "/a/");
  EXPECT_EQ(SplitPath("/a/b.rte").name, "b.rte");
  EXPECT_EQ(SplitPath("b.rte").folder, "");
  EXPECT_EQ(SplitPath("/a/").name, "");
}

}  // namespace
}  // namespace vialtrex
