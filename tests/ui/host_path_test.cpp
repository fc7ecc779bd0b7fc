// File names from Qt reach the core as UTF-8 with the host's separators,
// and come back whole. Plain GoogleTest, no Qt Test, so that the same
// cases also run in the Windows build under wine, where an ANSI code page
// would turn the Greek names below into question marks.
#include "ui/host_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "conversion/commands.h"
#include "core/workspace.h"
#include "testkit/temp_folder.h"

namespace vialtrex::ui {
namespace {

using testing::Native;
using testing::ReadBytes;
using testing::TempFolder;

struct NameCase {
  const char* fromQt;  // UTF-8 source of the QString, "/" as Qt gives it
  std::string bytes;   // what the core gets, "/" standing for the host's separator
};

TEST(HostPathTest, IsUtf8WithTheHostsSeparators) {
  const NameCase cases[] = {
      {"/datos/Ruta1.rte", "/datos/Ruta1.rte"},
      {"C:/GPS/Vías ñ/Ruta1.rte",
       "C:/GPS/V\xC3\xAD"
       "as \xC3\xB1/Ruta1.rte"},
      // Beyond Windows-1252: Greek, Chinese and a character beyond the BMP.
      {"/GPS/Ωμέγα/北京 \xF0\x9F\x97\xBA.wpt",
       "/GPS/\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1/\xE5\x8C\x97\xE4\xBA\xAC "
       "\xF0\x9F\x97\xBA.wpt"},
  };
  for (const NameCase& c : cases) {
    const QString path = QString::fromUtf8(c.fromQt);
    EXPECT_EQ(HostPath(path), Native(c.bytes)) << c.fromQt;
    EXPECT_EQ(ShownPath(HostPath(path)), QDir::toNativeSeparators(path)) << c.fromQt;
  }
}

// A route file in a folder whose name no ANSI code page holds, chosen as
// Qt's dialog gives it, converts to the same bytes as anywhere else.
TEST(HostPathTest, ChosenFileBeyondTheCodePageConverts) {
  const TempFolder temp;
  const std::string folder = "Ωμέγα 北京";
  temp.MakeFolder(folder);
  const std::string data = std::string(VIALTREX_TEST_DATA) + Native("/ozi_route_crlf/");
  temp.Write(folder + "/Ruta1.rte", ReadBytes(data + Native("input/Ruta1.rte")));

  const QString chosen =
      QDir::fromNativeSeparators(QString::fromStdString(temp.path() + folder + "/Ruta1.rte"));
  Workspace ws;
  const CommandResult result = RunOpenCommand(ws, Family::Route, HostPath(chosen), false);
  ASSERT_EQ(result.Unreadable(), nullptr);
  EXPECT_TRUE(ws.Failures.empty());
  EXPECT_EQ(ws.CurrentFile, temp.path() + folder + Native("/Ruta1.rte"));
  for (const char* written : {"Ozi/Ruta1.rte", "Ozi/Ruta1.wpt", "Compe/Ruta1.wpt",
                              "Compe/Ruta1_R1.rte", "Compe/Ruta1_R2.rte"}) {
    EXPECT_EQ(temp.Read(Native(folder + "/" + written)),
              ReadBytes(data + Native(std::string("expected/") + written)))
        << written;
  }
}

}  // namespace
}  // namespace vialtrex::ui
