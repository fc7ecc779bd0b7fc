// The command line, end to end on a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/convert.h"
#include "testkit/cli_run.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::CliRun;
using testing::Convert;
using testing::TempFolder;

const std::string kOziWaypoints =
    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
    "1,Cumbre,40.4165,-3.70379,38986.6974105, 0, 0, 3,         0,     65535,Mirador, 0, 0\r\n";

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

// A usage error is one line on standard error that points to --help,
// never the whole help, and nothing is converted.
TEST(Cli, UsageErrorsAreOneLineAndExitWithTwo) {
  const std::vector<std::vector<std::string>> kErrors = {
      {},
      {"--bogus", "a.rte"},
      {"a.txt"},
      {"--route", "--track", "a.rte"},
      {"--waypoint", "--all", "--route", "a.wpt"},
  };
  for (const auto& args : kErrors) {
    const CliRun run = Convert(args);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("(véase vialtrex-convert --help)"), std::string::npos) << run.err;
  }
  EXPECT_NE(Convert({"--route", "--track", "a.rte"}).err.find("--route y --track"),
            std::string::npos);
  EXPECT_EQ(Convert({"--route", "--route", "--help"}).code, 0);
  const CliRun help = Convert({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Sale con 0"), std::string::npos);
  const CliRun version = Convert({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "vialtrex-convert " VIALTREX_VERSION "\n");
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
  // The real reason, where one can be told.
  const std::string points = folder.Write("puntos.plt", kOziWaypoints);
  EXPECT_EQ(Convert({"-q", points}).err,
            points + ": es un fichero de waypoints, no de tracks; no se ha convertido\n");
  const std::string binary = folder.Write("foto.wpt", std::string("\0PNG\r\n\x1a\n", 8));
  EXPECT_EQ(Convert({"-q", binary}).err,
            binary + ": no es un fichero de texto; no se ha convertido\n");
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

// The chosen file is converted wherever its name stands; the files past
// the 500 are counted and named on standard error, and the exit status
// says that not everything asked for was converted.
TEST(Cli, TheChosenFileIsConvertedPastThe500AndTheRestAreNamed) {
  TempFolder folder;
  for (int i = 0; i < 503; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.wpt", i);
    folder.Write(name, kOziWaypoints);
  }
  folder.Write("\xC3\x91u.wpt", kOziWaypoints);  // "Ñu.wpt" sorts after every ASCII name
  const CliRun run = Convert({"-q", "--all", folder.path() + "P501.wpt"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(folder.Exists("Compe/P501.wpt"));
  EXPECT_TRUE(folder.Exists("Compe/P499.wpt"));
  EXPECT_FALSE(folder.Exists("Compe/P500.wpt"));
  EXPECT_EQ(run.err, "En «" + folder.path() +
                         "» quedan sin convertir 3 ficheros *.wpt más allá de los 500 que se "
                         "convierten de una vez: «P500.wpt», «P502.wpt» y «Ñu.wpt»\n");
  EXPECT_EQ(run.out, "Convertidos 501 de 501 ficheros; 3 fuera del límite de 500.\n");
  // The chosen file takes its turn even when hidden.
  const std::string hidden = testing::WriteHidden(folder, "oculto.wpt", kOziWaypoints);
  EXPECT_EQ(Convert({"-q", "--all", folder.path() + hidden}).code, 1);
  EXPECT_TRUE(folder.Exists("Compe/" + hidden));
}

// 0 only when every file asked for was converted, a file of a batch
// included.
TEST(Cli, AnyFileOfABatchNotConvertedExitsWithOne) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;  // on standard error
  };
  const Case kCases[] = {
      {"Raro.wpt", "una\r\ndos\r\n", "Raro.wpt: formato no reconocido; no se ha convertido"},
      {"Corto.wpt", "una\r\n", "Corto.wpt: Este fichero no es de Oziexplorer ni de Compegps"},
      {"Lisboa.wpt", "G  Datum Lisboa\r\nU  0\r\nW  Castelo 29S 488000 4284000\r\n",
       "«Datum Lisboa»"},
  };
  for (const Case& c : kCases) {
    TempFolder folder;
    const std::string good = folder.Write("Bueno.wpt", kOziWaypoints);
    folder.Write(c.name, c.bytes);
    const CliRun run = Convert({"--all", good});
    EXPECT_EQ(run.code, 1) << c.name;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_TRUE(folder.Exists("Compe/Bueno.wpt"));
    EXPECT_NE(run.out.find("Convertidos 1 de 2 ficheros; 1 sin convertir.\n"), std::string::npos)
        << run.out;
  }
  TempFolder folder;
  const std::string good = folder.Write("Bueno.wpt", kOziWaypoints);
  folder.Write("Otro.wpt", kOziWaypoints);
  const CliRun run = Convert({"--all", good});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// A folder given whole: each kind of file by its content, each output as
// the fixtures have it.
TEST(Cli, AFolderArgumentConvertsEveryKind) {
  const std::string data = std::string(VIALTREX_TEST_DATA) + "/";
  const struct {
    const char* fixture;
    const char* name;
    std::vector<const char*> outputs;
  } kInputs[] = {
      {"ozi_route_crlf", "Ruta1.rte", {"Ozi/Ruta1.wpt", "Compe/Ruta1_R1.rte", "Compe/Ruta1.wpt"}},
      {"ozi_waypoints", "Puntos.wpt", {"Compe/Puntos.wpt"}},
      {"ozi_track", "Viejo.plt", {"Compe/Viejo.trk"}},
      {"compe_track", "Paseo.trk", {"Ozi/Paseo.plt"}},
  };
  TempFolder folder;
  folder.MakeFolder("sub");
  for (const auto& input : kInputs) {
    folder.Write(std::string("sub/") + input.name,
                 testing::ReadBytes(data + input.fixture + "/input/" + input.name));
  }
  folder.Write("sub/nota.txt", "no es de GPS");
  folder.Write("fuera.wpt", kOziWaypoints);  // beside the folder: not in it
  const CliRun run = Convert({"-q", testing::Native(folder.path() + "sub")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "Convertidos 4 de 4 ficheros.\n");
  for (const auto& input : kInputs) {
    for (const char* output : input.outputs) {
      EXPECT_EQ(folder.Read(std::string("sub/") + output),
                testing::ReadBytes(data + input.fixture + "/expected/" + output))
          << output;
    }
  }
  EXPECT_FALSE(folder.Exists("Compe/fuera.wpt"));

  // One kind only, and --all with a folder takes that folder, not its parent.
  TempFolder other;
  other.MakeFolder("sub");
  other.Write("sub/a.wpt", kOziWaypoints);
  other.Write("sub/r.rte", testing::ReadBytes(data + "ozi_route_crlf/input/Ruta1.rte"));
  other.Write("b.wpt", kOziWaypoints);
  const CliRun one = Convert({"--all", "--waypoint", other.path() + "sub"});
  EXPECT_EQ(one.code, 0) << one.err;
  EXPECT_TRUE(other.Exists("sub/Compe/a.wpt"));
  EXPECT_FALSE(other.Exists("sub/Ozi/r.rte"));
  EXPECT_FALSE(other.Exists("Compe/b.wpt"));

  // A folder with nothing to convert.
  TempFolder empty;
  empty.Write("nota.txt", "x");
  EXPECT_EQ(Convert({empty.path()}).code, 1);
}

// Converting a changed source again: its copy follows it, and the route
// files of routes it no longer holds are named, not deleted.
TEST(Cli, AChangedSourceRenewsItsCopyAndNamesRoutesLeftFromBefore) {
  const std::string head =
      "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n";
  const auto route = [](const char* number, const char* name) {
    return std::string("R,  ") + number + "," + name + ",,255\r\nW,  " + number + ",  1,  1," +
           name + ",  40.1,  -3.1,38986.6973959, 0, 0, 3,         0,     65535,nota, 0, 0\r\n";
  };
  TempFolder folder;
  const std::string two = head + route("1", "Uno") + route("2", "Dos");
  const std::string path = folder.Write("Ruta.rte", two);
  folder.Write("Ruta_R7.rte", two);  // a source of its own, not a route of Ruta.rte
  ASSERT_EQ(Convert({path}).code, 0);
  const std::string oldSecond = folder.Read("Compe/Ruta_R2.rte");

  const std::string one = head + route("1", "Nuevo");
  folder.Write("Ruta.rte", one);
  folder.Write("Compe/Ruta_R7.rte", "ajeno");
  const CliRun run = Convert({path});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(folder.Read("Ozi/Ruta.rte"), one);
  EXPECT_NE(folder.Read("Compe/Ruta_R1.rte").find("Nuevo"), std::string::npos);
  EXPECT_EQ(folder.Read("Compe/Ruta_R2.rte"), oldSecond);
  EXPECT_NE(
      run.out.find("; copia puesta al día: " + folder.path() + testing::Native("Ozi/Ruta.rte")),
      std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "«" + folder.path() + testing::Native("Compe/Ruta_R2.rte") +
                         "» queda de una conversión anterior: «Ruta.rte» ya no tiene esa ruta; no "
                         "se ha borrado\n");

  // The same bytes again: the copy is not rewritten.
  const CliRun same = Convert({path});
  EXPECT_EQ(same.out.find("copia puesta al día"), std::string::npos) << same.out;
}

// Quiet leaves the summary and the errors only.
TEST(Cli, QuietKeepsTheSummaryAndTheErrors) {
  TempFolder folder;
  const std::string good = folder.Write("a.wpt", kOziWaypoints);
  const std::string bad = folder.Write("b.wpt", "una\r\ndos\r\n");
  const CliRun loud = Convert({good, bad});
  const CliRun quiet = Convert({"-q", good, bad});
  EXPECT_EQ(loud.code, 1);
  EXPECT_EQ(quiet.code, 1);
  EXPECT_NE(loud.out.find(good + ": waypoints de OziExplorer"), std::string::npos);
  EXPECT_EQ(quiet.out, "Convertidos 1 de 2 ficheros; 1 sin convertir.\n");
  EXPECT_EQ(quiet.err, loud.err);
  EXPECT_NE(quiet.err.find(bad + ": formato no reconocido"), std::string::npos);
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

  // In a batch the other files are converted, and the status says that
  // one was not.
  folder.Write("Bueno.wpt", kOziWaypoints);
  const CliRun batch = Convert({"--all", folder.path() + "Bueno.wpt"});
  EXPECT_EQ(batch.code, 1);
  EXPECT_NE(batch.err.find("«Datum Lisboa»"), std::string::npos);
  EXPECT_TRUE(folder.Exists("Compe/Bueno.wpt"));
  EXPECT_FALSE(folder.Exists("Compe/Lisboa.wpt"));
  EXPECT_FALSE(folder.Exists("Ozi/Lisboa.wpt"));
}

}  // namespace
}  // namespace vialtrex
