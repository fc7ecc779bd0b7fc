// The command line, end to end on a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::TempFolder;

const std::string kOziWaypoints =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
    "1,Cumbre,40.4165,-3.70379,38986.6974105, 0, 0, 3,         0,     65535,Mirador, 0, 0\r\n";

struct CliRun {
  int code;
  std::string out, err;
};

CliRun Convert(std::vector<std::string> args, FileSystem& fs = HostFileSystem()) {
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err, fs);
  return {code, out.str(), err.str()};
}

TEST(Cli, ConvertsOneFileAndNamesWhatItWrote) {
  TempFolder folder;
  const std::string path = folder.Write("p.WPT", kOziWaypoints);
  const CliRun run = Convert({path});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("waypoints de OziExplorer"), std::string::npos);
  EXPECT_NE(run.out.find(testing::Native(folder.path() + "Compe/p.wpt")), std::string::npos);
  EXPECT_EQ(folder.Read("Ozi/p.WPT"), kOziWaypoints);
  EXPECT_TRUE(folder.Exists("Compe/p.wpt"));
}

TEST(Cli, UsageErrorsExitWithTwo) {
  EXPECT_EQ(Convert({}).code, 2);
  EXPECT_EQ(Convert({"--bogus", "a.rte"}).code, 2);
  EXPECT_EQ(Convert({"a.txt"}).code, 2);
  EXPECT_EQ(Convert({"--help"}).code, 0);
}

TEST(Cli, BadInputsExitWithOne) {
  TempFolder folder;
  const std::string shortFile = folder.Write("short.rte", "one line");
  const std::string unknown = folder.Write("unknown.rte", "a\nb\n");
  for (const std::string& path : {shortFile, unknown, folder.path() + "missing.rte"}) {
    const CliRun run = Convert({path});
    EXPECT_EQ(run.code, 1) << path;
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_NE(Convert({shortFile}).err.find("Este fichero no es de Oziexplorer ni de Compegps"),
            std::string::npos);
}

TEST(Cli, AllConvertsTheWholeFolderEvenForAMissingName) {
  TempFolder folder;
  folder.Write("a.wpt", kOziWaypoints);
  folder.Write("b.wpt", kOziWaypoints);
  const std::string hidden = testing::WriteHidden(folder, "hidden.wpt", kOziWaypoints);
  const CliRun run = Convert({"--all", folder.path() + "none.wpt"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(folder.Exists("Compe/a.wpt"));
  EXPECT_TRUE(folder.Exists("Compe/b.wpt"));
  EXPECT_FALSE(folder.Exists("Compe/" + hidden));
  EXPECT_EQ(Convert({"--all", "--route", folder.path() + "x"}).code, 1);  // no .rte there
}

TEST(Cli, RelativeNamesAreTakenFromTheCurrentFolder) {
  TempFolder folder;
  folder.Write("r.wpt", kOziWaypoints);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testing::FsPath(folder.path()));
  const CliRun run = Convert({"r.wpt"});
  std::filesystem::current_path(previous);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(folder.Exists("Compe/r.wpt"));
}

TEST(Cli, AnOutputThatFailsIsReportedAndExitsWithOne) {
  TempFolder folder;
  const std::string path = folder.Write("f.wpt", kOziWaypoints);
  testing::FailingFileSystem fs([](testing::Call call, const std::string& p) {
    return call == testing::Call::CreateNew &&
           p.find(testing::Native("/Compe/")) != std::string::npos;
  });
  const CliRun run = Convert({path}, fs);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("No se pudo escribir"), std::string::npos);
  EXPECT_NE(run.err.find("disco lleno"), std::string::npos);
}

}  // namespace
}  // namespace vialtrex
