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

// Each file is converted, and the one line on standard error says what
// the user should know about it; the exit status stays 0.
TEST(Cli, WarningsGoToStandardErrorAndLeaveTheStatusAlone) {
  struct Case {
    const char* name;
    std::string content;
    const char* warning;  // empty: no warning at all
  };
  const Case kCases[] = {
      {"Bom.wpt", testing::ReadBytes(std::string(VIALTREX_TEST_DATA) + "/compe_utf8/input/Bom.wpt"),
       " está en UTF-8: 2 caracteres sin equivalente en Windows-1252 se han escrito como «?»"},
      {"Uno.wpt",
       "\xEF\xBB\xBFG  WGS 84\nU  1\nW  \xE2\x9B\xB0 A 1.0\xC2\xBAN 2.0\xC2\xBA"
       "E\n",
       " está en UTF-8: 1 carácter sin equivalente en Windows-1252 se ha escrito como «?»"},
      {"Marcas.wpt",
       "G  WGS 84\r\nU  1\r\nW  Sin_marca 40.1 -3.2\r\nW  Bueno A 1.0\xBAN 2.0\xBA"
       "E\r\n"
       "W  Letras A x\xBAN 2\xBA"
       "E\r\n",
       ": 2 puntos sin coordenadas legibles; se han escrito tal como estaban"},
      {"Utm.wpt", "G  WGS 84\nU  0\nW  Corta 19H 405124\nW  Bien 19H 405124 6386692\n",
       ": 1 punto sin coordenadas legibles; se ha escrito tal como estaba"},
      {"SinComa.wpt", kOziWaypoints + "2,Sin coma\r\n",
       ": 1 punto sin coordenadas legibles; se ha escrito tal como estaba"},
      {"Limpio.wpt", kOziWaypoints, ""},
  };
  for (const Case& c : kCases) {
    TempFolder folder;
    const std::string path = folder.Write(c.name, c.content);
    const CliRun run = Convert({path});
    EXPECT_EQ(run.code, 0) << c.name;
    if (*c.warning == '\0') {
      EXPECT_EQ(run.err, "") << c.name;
    } else {
      EXPECT_EQ(run.err, "«" + path + "»" + c.warning + "\n") << c.name;
    }
    EXPECT_TRUE(folder.Exists(
        std::string(c.name[0] == 'S' || c.name[0] == 'L' ? "Compe/" : "Ozi/") + c.name))
        << c.name;
  }
}

// A UTM file on a datum whose ellipsoid is not known: no guess, no copy,
// no output, and a message that names the datum.
TEST(Cli, AUtmFileOnAnUnknownDatumIsRefused) {
  TempFolder folder;
  const std::string path =
      folder.Write("Lisboa.wpt", testing::ReadBytes(std::string(VIALTREX_TEST_DATA) +
                                                    "/compe_utm_unknown_datum/input/Lisboa.wpt"));
  const CliRun run = Convert({path});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "No se ha convertido «" + path +
                         "»: sus coordenadas son UTM sobre el datum «Datum Lisboa», cuyo elipsoide "
                         "no se conoce\n");
  EXPECT_FALSE(folder.Exists("Compe"));
  EXPECT_FALSE(folder.Exists("Ozi"));

  // In a batch the other files are converted, and the status is that of
  // the named file.
  folder.Write("Bueno.wpt", kOziWaypoints);
  const CliRun batch = Convert({"--all", folder.path() + "Bueno.wpt"});
  EXPECT_EQ(batch.code, 0);
  EXPECT_NE(batch.err.find("«Datum Lisboa»"), std::string::npos);
  EXPECT_TRUE(folder.Exists("Compe/Bueno.wpt"));
  EXPECT_FALSE(folder.Exists("Compe/Lisboa.wpt"));
  EXPECT_FALSE(folder.Exists("Ozi/Lisboa.wpt"));
}

}  // namespace
}  // namespace vialtrex
