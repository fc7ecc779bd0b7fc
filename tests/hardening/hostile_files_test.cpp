// Inputs built to hurt, converted end to end by the command line: each gets
// its defined handling or a clear message, and nothing lands outside the
// Ozi and Compe folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "hardening/disk_snapshot.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::CrLf;
using testing::TakeSnapshot;
using testing::TempFolder;

struct CliRun {
  int code;
  std::string out, err;
};

CliRun Convert(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err);
  return {code, out.str(), err.str()};
}

// Every path below `folder`, folders with a trailing "/".
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string relative = std::filesystem::relative(entry.path(), folder).string();
    if (entry.is_directory() && !entry.is_symlink()) relative += "/";
    paths.push_back(relative);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

const std::string kOziWaypointHeader =
    CrLf({"OziExplorer Waypoint File Version 1.1", "WGS 84", "Reserved 2", "garmin"});
const std::string kOziRouteHeader =
    CrLf({"OziExplorer Route File Version 1.0", "WGS 84", "Reserved 1", "Reserved 2"});

std::string RoutePoint(const std::string& route, const std::string& name) {
  return "W," + route + ",1,1," + name +
         ",40.5,-3.25,38986.6973959, 0, 0, 3,         0,     65535,, 0, 0\r\n";
}

TEST(HostileFiles, AHundredMegabyteLineIsReadAsItsFirst200Characters) {
  TempFolder folder;
  std::string content = kOziWaypointHeader + "1,Largo,40.5,-3.25,";
  content.append(100u << 20, 'x');
  content += "\r\n2,Corto,1.5,2.5,\r\n";
  const std::string path = folder.Write("l.wpt", content);
  const CliRun run = Convert({path});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(std::filesystem::file_size(folder.path() + "Ozi/l.wpt"), content.size());
  const std::string compe = folder.Read("Compe/l.wpt");
  EXPECT_NE(compe.find("W  Largo_ A 40.5000000000\xBAN 3.2500000000\xBAW "), std::string::npos);
  EXPECT_NE(compe.find("W  Corto_ A 1.5000000000\xBAN 2.5000000000\xBA"), std::string::npos);
  EXPECT_LT(compe.size(), 1000u);
}

TEST(HostileFiles, OnlyCommas) {
  TempFolder folder;
  const CliRun oneLine = Convert({folder.Write("one.wpt", std::string(100000, ','))});
  EXPECT_EQ(oneLine.code, 1);
  EXPECT_NE(oneLine.err.find("Este fichero no es de Oziexplorer ni de Compegps"),
            std::string::npos);

  const CliRun lines = Convert({folder.Write("many.rte", std::string(50, ',') + "\n,,,\n,\n")});
  EXPECT_EQ(lines.code, 1);
  EXPECT_NE(lines.err.find("formato no reconocido"), std::string::npos);

  // Records of empty fields still make rows: empty names and coordinates.
  const std::string path =
      folder.Write("rec.wpt", kOziWaypointHeader + CrLf({",,,,,,,,,,,,,,,,,,", ","}));
  const CliRun records = Convert({path});
  EXPECT_EQ(records.code, 0) << records.err;
  EXPECT_EQ(folder.Read("Compe/rec.wpt"), CrLf({"G  WGS 84", "U  1",
                                                "W  ______ A \xBAN \xBA"
                                                "E 27-MAR-62 00:00:00 0.000000 ",
                                                "w Navaid-Green,0,0.0,65535,0,0,7,,-1.0",
                                                "W  ______ A \xBAN \xBA"
                                                "E 27-MAR-62 00:00:00 0.000000 ",
                                                "w Navaid-Green,0,0.0,65535,0,0,7,,-1.0"}));
}

TEST(HostileFiles, NulBytesEndTheContentButTheCopyKeepsThem) {
  TempFolder folder;
  const CliRun onlyNul = Convert({folder.Write("nul.rte", std::string(4096, '\0'))});
  EXPECT_EQ(onlyNul.code, 1);
  EXPECT_NE(onlyNul.err.find("Este fichero no es de Oziexplorer ni de Compegps"),
            std::string::npos);

  const std::string content =
      kOziWaypointHeader + "1,Antes,1.5,2.5\r\n2,Cor" + std::string(3, '\0') + "tado,3.5,4.5\r\n";
  const CliRun cut = Convert({folder.Write("cut.wpt", content)});
  EXPECT_EQ(cut.code, 0) << cut.err;
  EXPECT_EQ(folder.Read("Ozi/cut.wpt"), content);
  const std::string compe = folder.Read("Compe/cut.wpt");
  EXPECT_NE(compe.find("W  Antes_ A"), std::string::npos);
  EXPECT_NE(compe.find("W  Cor___ A \xBAN \xBA"
                       "E"),
            std::string::npos);  // cut at the NUL
  EXPECT_EQ(compe.find("tado"), std::string::npos);
}

TEST(HostileFiles, EveryByteValue) {
  TempFolder folder;
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += '\0';
  bytes += "after the NUL";
  // As a whole file: lines cut at LF and CR, nothing recognised.
  for (const char* name : {"all.rte", "all.wpt"}) {
    const CliRun run = Convert({folder.Write(name, bytes)});
    EXPECT_EQ(run.code, 1) << name;
    EXPECT_NE(run.err.find("formato no reconocido"), std::string::npos) << run.err;
  }
  // As records after a good header: each piece between line ends is a row.
  const std::string content = kOziWaypointHeader + bytes;
  const CliRun run = Convert({folder.Write("rec.wpt", content)});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(folder.Read("Ozi/rec.wpt"), content);
  const std::string compe = folder.Read("Compe/rec.wpt");
  EXPECT_EQ(std::count(compe.begin(), compe.end(), '\n'), 2 + 2 * 3);
  EXPECT_EQ(Tree(folder.path()),
            (std::vector<std::string>{"Compe/", "Compe/rec.wpt", "Ozi/", "Ozi/rec.wpt", "all.rte",
                                      "all.wpt", "rec.wpt"}));
}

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

TEST(HostileFiles, TenThousandRoutesOfOnePoint) {
  TempFolder folder;
  std::string content = kOziRouteHeader;
  for (int route = 1; route <= 10000; ++route) {
    const std::string number = std::to_string(route);
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P" + number);
  }
  const CliRun run = Convert({folder.Write("m.rte", content)});
  EXPECT_EQ(run.code, 0) << run.err;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "Compe")) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(files, 10001u);  // one file per route and the waypoint file
  EXPECT_NE(folder.Read("Compe/m_R10000.rte").find(" W  P10000 A 40.5\xBAN 3.25\xBAW"),
            std::string::npos);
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

TEST(HostileFiles, ControlBytesInNamesPassThroughUnchanged) {
  TempFolder folder;
  const std::string name =
      "a\x01"
      "b\x1b"
      "c\x7f"
      "d\te";
  const std::string content = kOziRouteHeader + "R,1,r\r\n" + RoutePoint("1", name);
  const CliRun run = Convert({folder.Write("c.rte", content)});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(folder.Read("Compe/c_R1.rte").find(" W  " + name + " A 40.5\xBAN"), std::string::npos);
  EXPECT_NE(folder.Read("Compe/c.wpt").find("W  " + name + " A 40.5000000000\xBAN"),
            std::string::npos);
  EXPECT_NE(folder.Read("Ozi/c.wpt").find("1," + name + ",40.5,-3.25,"), std::string::npos);
}

// Entries named like inputs that are no regular file: named on the command
// line they are refused with a message; in a folder batch they are passed
// over; nothing ever blocks reading them.
struct EntryCase {
  const char* label;
  const char* name;
  std::function<void(const std::string& folder, const std::string& path)> make;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

class NotAFile : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NotAFile, IsRefusedAloneAndPassedOverInABatch) {
  TempFolder folder;
  const std::string path = folder.path() + GetParam().name;
  GetParam().make(folder.path(), path);
  const CliRun alone = Convert({path});
  EXPECT_EQ(alone.code, 1);
  EXPECT_NE(alone.err.find(path + ": no existe o no es un fichero normal"), std::string::npos)
      << alone.err;

  const bool route = std::string(GetParam().name).ends_with(".rte");
  folder.Write(route ? "good.rte" : "good.wpt",
               route ? kOziRouteHeader + "R,1,r\r\n" + RoutePoint("1", "P")
                     : kOziWaypointHeader + "1,P,1.5,2.5\r\n");
  const CliRun batch = Convert({"--all", path});
  EXPECT_EQ(batch.code, 0) << batch.err;
  EXPECT_TRUE(folder.Exists(route ? "Ozi/good.rte" : "Ozi/good.wpt"));
  EXPECT_EQ(batch.out.find(GetParam().name), std::string::npos) << batch.out;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NotAFile,
    ::testing::Values(EntryCase{"fifo", "x.rte",
                                [](const std::string&, const std::string& path) {
                                  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                }},
                      EntryCase{"folder", "y.wpt",
                                [](const std::string&, const std::string& path) {
                                  std::filesystem::create_directory(path);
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

// A file where an output folder should be: reported, and the conversion
// still writes what it can.
TEST(HostileFiles, AFileWhereTheOutputFolderShouldBe) {
  TempFolder folder;
  folder.Write("Compe", "not a folder");
  const CliRun run = Convert({folder.Write("f.wpt", kOziWaypointHeader + "1,P,1.5,2.5\r\n")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("No se pudo crear la carpeta «" + folder.path() + "Compe»"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(folder.Read("Compe"), "not a folder");
  EXPECT_TRUE(folder.Exists("Ozi/f.wpt"));
}

}  // namespace
}  // namespace vialtrex
