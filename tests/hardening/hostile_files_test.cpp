// Inputs built to hurt, converted end to end by the command line: each gets
// its defined handling or a clear message, and nothing lands outside the
// Ozi and Compe folders.
#include "hardening/hostile_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vialtrex::hostile {
namespace {

using testing::CrLf;
using testing::TempFolder;

TEST(HostileFiles, AHundredMegabyteLineIsReadAsItsFirst200Characters) {
  TempFolder folder;
  std::string content = kOziWaypointHeader + "1,Largo,40.5,-3.25,";
  content.append(100u << 20, 'x');
  content += "\r\n2,Corto,1.5,2.5,\r\n";
  const std::string path = folder.Write("l.wpt", content);
  const CliRun run = Convert({path});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(std::filesystem::file_size(testing::FsPath(folder.path() + "Ozi/l.wpt")),
            content.size());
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
  const CliRun onlyNul = Convert({folder.Write("zeros.rte", std::string(4096, '\0'))});
  EXPECT_EQ(onlyNul.code, 1);
  EXPECT_NE(onlyNul.err.find("zeros.rte: no es un fichero de texto"), std::string::npos)
      << onlyNul.err;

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
  // As a whole file: lines cut at LF and CR, nothing recognised, and the
  // control bytes tell that it is no text.
  for (const char* name : {"all.rte", "all.wpt"}) {
    const CliRun run = Convert({folder.Write(name, bytes)});
    EXPECT_EQ(run.code, 1) << name;
    EXPECT_NE(run.err.find("no es un fichero de texto"), std::string::npos) << run.err;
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

// Ten thousand routes, or fewer where every file call is slow (under wine):
// each still gets a file of its own, the last one whole.
TEST(HostileFiles, TenThousandRoutesOfOnePoint) {
  constexpr int kRoutes = VIALTREX_MANY_ROUTES;
  TempFolder folder;
  std::string content = kOziRouteHeader;
  for (int route = 1; route <= kRoutes; ++route) {
    const std::string number = std::to_string(route);
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P" + number);
  }
  const CliRun run = Convert({folder.Write("m.rte", content)});
  EXPECT_EQ(run.code, 0) << run.err;
  std::size_t files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(testing::FsPath(folder.path() + "Compe"))) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(files, kRoutes + 1u);  // one file per route and the waypoint file
  const std::string last = folder.Read("Compe/m_R" + std::to_string(kRoutes) + ".rte");
  EXPECT_NE(last.find(" W  P" + std::to_string(kRoutes)), std::string::npos);
  EXPECT_NE(last.find(" A 40.5\xBAN 3.25\xBAW"), std::string::npos);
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

// A folder is never taken for a file, whatever its name: given alone it
// is converted whole, and with --all it is the folder of the batch.
TEST(HostileFiles, AFolderNamedLikeAFileIsAFolder) {
  TempFolder folder;
  folder.MakeFolder("y.wpt");
  const std::string path = folder.path() + "y.wpt";
  folder.Write("good.wpt", kOziWaypointHeader + "1,P,1.5,2.5\r\n");
  const CliRun empty = Convert({path});
  EXPECT_EQ(empty.code, 1);
  EXPECT_NE(empty.err.find(path + testing::Native("/") + ": no hay ficheros"), std::string::npos)
      << empty.err;

  folder.Write("y.wpt/inside.wpt", kOziWaypointHeader + "1,P,1.5,2.5\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{path}, std::vector<std::string>{"--all", path}}) {
    const CliRun run = Convert(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(folder.Exists("y.wpt/Ozi/inside.wpt"));
    EXPECT_FALSE(folder.Exists("Ozi/good.wpt"));
  }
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
}  // namespace vialtrex::hostile
