// The account "Detalles" shows and saves: real folder batches converted in
// a temporary folder, then worded file by file.
#include "conversion/report.h"

#include <gtest/gtest.h>

#include "core/paths.h"
#include "testkit/failing_filesystem.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::Native;
using testing::ReadBytes;
using testing::TempFolder;

std::string Fixture(const std::string& path) {
  return ReadBytes(std::string(VIALTREX_TEST_DATA) + "/" + path);
}

CommandAccount Batch(Workspace& ws, Family family, const std::string& chosen,
                     CommandObserver* observer = nullptr) {
  InitTables(ws);
  CommandAccount account;
  account.Add(RunOpenCommand(ws, family, chosen, true, observer), SplitPath(chosen).folder);
  return account;
}

// A converted file with its warning and output, a refused one and an
// unrecognised one, each under its own path in the folder's byte order.
TEST(CommandReport, TellsEachFileOfABatchItsResultReasonWarningsAndOutputs) {
  TempFolder folder;
  const std::string& f = folder.path();
  folder.Write("Puntos.wpt", Fixture("ozi_waypoints/input/Puntos.wpt"));
  folder.Write("Lisboa.wpt", Fixture("compe_utm_unknown_datum/input/Lisboa.wpt"));
  folder.Write("nada.wpt", "una\r\ndos\r\ntres\r\n");
  Workspace ws;
  const CommandAccount account = Batch(ws, Family::Waypoint, f + "Puntos.wpt");

  EXPECT_EQ(
      DescribeCommand(account),
      "Convertidos 1 de 3 ficheros.\n"
      "Rechazados: 1\n"
      "No reconocidos: 1\n"
      "Ficheros escritos: 1\n"
      "\n" +
          f + "Lisboa.wpt\n" +
          "  Rechazado: sus coordenadas son UTM sobre el datum «Datum Lisboa», cuyo elipsoide "
          "no se conoce.\n"
          "\n" +
          f + "Puntos.wpt\n" + "  Convertido: waypoints de OziExplorer (3 puntos).\n" +
          "  Escrito: " + f + Native("Compe/Puntos.wpt") + "\n" + "  Aviso: «" + f +
          "Puntos.wpt»: 1 punto sin coordenadas legibles; se ha escrito tal como estaba\n" + "\n" +
          f + "nada.wpt\n" + "  No reconocido: no es de OziExplorer ni de CompeGPS.\n");
}

// An output or a first copy of a source whose rename fails when the batch
// commits is told under the file it belonged to, which counts as
// converted with a failure; the output is no longer listed as written.
TEST(CommandReport, WhatTheCommitLosesIsToldUnderItsFile) {
  TempFolder folder;
  const std::string& f = folder.path();
  for (const char* name : {"a.wpt", "b.wpt", "c.wpt"}) {
    folder.Write(name, Fixture("ozi_waypoints/input/Puntos.wpt"));
  }
  const std::string lostOutput = f + Native("Compe/b.wpt");
  const std::string lostCopy = f + Native("Ozi/c.wpt");
  testing::FailingFileSystem fs([&](testing::Call call, const std::string& path) {
    return (call == testing::Call::Rename || call == testing::Call::RenameNoReplace) &&
           (path == lostOutput || path == lostCopy);
  });
  Workspace ws(fs);
  const CommandAccount account = Batch(ws, Family::Waypoint, f + "a.wpt");

  ASSERT_EQ(account.files.size(), 3u);
  EXPECT_TRUE(account.files[0].failures.empty());
  EXPECT_TRUE(account.files[1].result.written.empty());
  EXPECT_EQ(account.files[1].failures,
            (std::vector<Failure>{{Failure::Kind::WriteOutput, lostOutput, "disco lleno"}}));
  EXPECT_EQ(account.files[2].result.written, std::vector<std::string>{f + Native("Compe/c.wpt")});
  EXPECT_EQ(account.files[2].failures,
            (std::vector<Failure>{{Failure::Kind::CopySource, lostCopy, "disco lleno"}}));
  EXPECT_TRUE(account.otherFailures.empty());
  const std::string text = DescribeCommand(account);
  EXPECT_NE(text.find("Con fallos al escribir: 2\nFicheros escritos: 2\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find(f +
                      "b.wpt\n  Convertido, con fallos al escribir: waypoints de OziExplorer "
                      "(3 puntos).\n  Fallo: No se pudo escribir «" +
                      lostOutput + "»: disco lleno\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  Escrito: " + f + Native("Compe/c.wpt") +
                      "\n  Fallo: No se pudo copiar el fichero original en «" + lostCopy +
                      "»: disco lleno\n"),
            std::string::npos)
      << text;
}

// The files past the 500 of a folder are named after the blocks, and
// the chosen file, past them in byte order, still has its block.
TEST(CommandReport, NamesTheFilesPastThe500) {
  TempFolder folder;
  for (int i = 0; i < 501; ++i) {
    const std::string number = std::to_string(1000 + i).substr(1);  // 000 to 500
    folder.Write("n" + number + ".wpt", "una\r\ndos\r\n");
  }
  folder.Write("z.wpt", Fixture("ozi_waypoints/input/Puntos.wpt"));
  Workspace ws;
  const std::string text = DescribeCommand(Batch(ws, Family::Waypoint, folder.path() + "z.wpt"));
  EXPECT_EQ(text.substr(0, text.find("\n\n")),
            "Convertidos 1 de 501 ficheros.\n"
            "No reconocidos: 500\n"
            "Sin convertir, por encima de los 500 de una carpeta: 1\n"
            "Ficheros escritos: 1");
  EXPECT_NE(text.find(folder.path() + "z.wpt\n  Convertido:"), std::string::npos);
  EXPECT_TRUE(text.ends_with(
      "\nSin convertir, por encima de los 500 ficheros que se convierten de una vez:\n  " +
      folder.path() + "n500.wpt\n"))
      << text.substr(text.size() - 300);
}

// A cancel says how many were left; what the batch never reached has no
// block of its own.
TEST(CommandReport, ACancelCountsWhatWasLeft) {
  struct StopAfterFirst : CommandObserver {
    bool AfterFile(const Workspace&, const std::string&, const OpenResult&) override {
      return false;
    }
  } stop;
  TempFolder folder;
  for (const char* name : {"a.wpt", "b.wpt", "c.wpt"}) {
    folder.Write(name, Fixture("ozi_waypoints/input/Puntos.wpt"));
  }
  Workspace ws;
  const std::string text =
      DescribeCommand(Batch(ws, Family::Waypoint, folder.path() + "b.wpt", &stop));
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "Cancelado: convertidos 1 de 3; quedan 2 sin convertir.");
  EXPECT_NE(text.find(folder.path() + "a.wpt\n"), std::string::npos);
  EXPECT_EQ(text.find(folder.path() + "b.wpt\n"), std::string::npos);
}

// A dropped folder runs once for each kind, as the window does: it is
// listed as having nothing to convert only when no kind found a file, and
// then once.
TEST(CommandReport, AFolderIsEmptyOnlyWhenNoKindFoundAFile) {
  for (const bool withFile : {true, false}) {
    TempFolder folder;
    if (withFile) folder.Write("x.wpt", Fixture("ozi_waypoints/input/Puntos.wpt"));
    Workspace ws;
    InitTables(ws);
    CommandAccount account;
    for (const Family family :
         {Family::Route, Family::Waypoint, Family::Track, Family::Gpx, Family::Map}) {
      const std::string chosen = folder.path();
      account.Add(RunOpenCommand(ws, family, chosen, true), SplitPath(chosen).folder);
    }
    const std::vector<std::string> expected =
        withFile ? std::vector<std::string>{} : std::vector<std::string>{folder.path()};
    EXPECT_EQ(account.emptyFolders, expected) << withFile;
  }
}

// A KML is told as the document it is: what it held in waypoints, routes
// and tracks, and "no es un KML" when it is none.
TEST(CommandReport, AKmlIsToldAsAKml) {
  TempFolder folder;
  folder.Write("a.kml",
               "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark>"
               "<name>Cima</name><Point><coordinates>-3.9,40.8,2100</coordinates></Point>"
               "</Placemark></Document></kml>\n");
  folder.Write("b.kml", "una nota\r\nde texto\r\n");
  Workspace ws;
  const std::string text = DescribeCommand(Batch(ws, Family::Gpx, folder.path() + "a.kml"));
  EXPECT_NE(text.find("1 waypoint, 0 rutas, 0 tracks"), std::string::npos) << text;
  EXPECT_NE(text.find(folder.path() + "b.kml\n  No reconocido: no es un KML."), std::string::npos)
      << text;
}

// A copy that took a name of its own, as another input of the command had
// the source's, is still the source's copy when its rename fails.
TEST(CommandReport, ARenamedCopyLostAtTheCommitIsToldUnderItsFile) {
  TempFolder folder;
  const std::string& f = folder.path();
  folder.Write("X.rte", Fixture("ozi_route_crlf/input/Ruta1.rte"));
  folder.Write("X.wpt", Fixture("compe_waypoints/input/Compe.wpt"));
  const std::string renamedCopy = f + Native("Compe/X_wpt.wpt");
  testing::FailingFileSystem fs([&](testing::Call call, const std::string& path) {
    return (call == testing::Call::Rename || call == testing::Call::RenameNoReplace) &&
           path == renamedCopy;
  });
  Workspace ws(fs);
  InitTables(ws);
  RunOpenCommand(ws, Family::Route, f + "X.rte", false);
  ASSERT_TRUE(folder.Exists("Compe/X.wpt"));
  const CommandResult second = RunOpenCommand(ws, Family::Waypoint, f + "X.wpt", false);
  ASSERT_EQ(second.files.size(), 1u);
  EXPECT_EQ(second.files[0].failures,
            (std::vector<Failure>{{Failure::Kind::CopySource, renamedCopy, "disco lleno"}}));
  EXPECT_TRUE(second.otherFailures.empty());
}

}  // namespace
}  // namespace vialtrex
