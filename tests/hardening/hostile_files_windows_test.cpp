// Hostile inputs where names are UTF-16 and compared without regard to
// case, and where Windows reserves characters and device names.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "hardening/hostile_files.h"

namespace vialtrex::hostile {
namespace {

using testing::FsPath;
using testing::Native;
using testing::TempFolder;

// Windows-1252 as its code page table has it, the five unused bytes of
// 0x80-0x9F included as the C1 controls they map to.
std::wstring FromWindows1252(unsigned char b) {
  static const wchar_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return std::wstring(1, b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : static_cast<wchar_t>(b));
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> NamesIn(const std::string& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(folder))) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    names.push_back(entry.path().filename().wstring());
  }
  return names;
}

// Each byte as a route number: the characters Windows reserves and a final
// dot are refused and reported, bytes that trimming removes leave an empty
// number, and every other byte names a file by its Windows-1252 character,
// letters that differ only in case sharing one.
TEST(HostileFiles, EveryByteAsARouteNumberOnWindows) {
  TempFolder folder;
  std::string content = kOziRouteHeader + "R,1,uno\r\n" + RoutePoint("1", "P");
  for (int b = 1; b < 256; ++b) {
    if (b == '\n' || b == '\r' || b == ',') continue;
    const std::string number(1, static_cast<char>(b));
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P");
  }
  const CliRun run = Convert({folder.Write("x.rte", content)});
  EXPECT_EQ(run.code, 1);

  const std::wstring refused = L"/\\:*?\"<>|.";
  std::vector<std::wstring> expected = {L"x.wpt", L"x_R.rte"};
  for (int b = 33; b < 256; ++b) {
    if (b == ',' || refused.find(static_cast<wchar_t>(b)) != std::wstring::npos) continue;
    const std::wstring name = L"x_R" + FromWindows1252(static_cast<unsigned char>(b)) + L".rte";
    EXPECT_TRUE(std::filesystem::is_regular_file(FsPath(folder.path() + "Compe") / name))
        << "byte " << b;
    bool seen = false;
    for (const std::wstring& other : expected) seen = seen || SameIgnoringCase(name, other);
    if (!seen) expected.push_back(name);
  }
  EXPECT_EQ(NamesIn(folder.path() + "Compe").size(), expected.size());
  for (const char* shown : {"x_R:.rte»", "x_R*.rte»", "x_R|.rte»", "x_R..rte»", "x_R\\.rte»"}) {
    EXPECT_NE(run.err.find(Native(folder.path() + "Compe/") + shown), std::string::npos)
        << shown << "\n"
        << run.err;
  }
}

// Route numbers that would name a file elsewhere, a stream of another file
// (":") or a device write nothing and are reported.
TEST(HostileFiles, RouteNumbersThatLeaveTheFolderOrNameNoFile) {
  TempFolder folder;
  std::string content = kOziRouteHeader;
  for (const std::string number :
       {"1", "../x", "a/b", "\\..\\x", "..", "c:x", "CON", "nul.txt", "COM1", "x.", "2"}) {
    content += "R," + number + ",r\r\n" + RoutePoint(number, "P");
  }
  const CliRun run = Convert({folder.Write("x.rte", content)});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(Tree(folder.path()),
            (std::vector<std::string>{"Compe/", "Compe/x.wpt", "Compe/x_R1.rte", "Compe/x_R2.rte",
                                      "Ozi/", "Ozi/x.rte", "Ozi/x.wpt", "x.rte"}));
  for (const std::string shown :
       {"x_R../x.rte»", "x_Ra/b.rte»", "x_R\\..\\x.rte»", "x_R...rte»", "x_Rc:x.rte»",
        "x_RCON.rte»", "x_Rnul.txt.rte»", "x_RCOM1.rte»", "x_Rx..rte»"}) {
    EXPECT_NE(run.err.find(Native(folder.path() + "Compe/") + shown), std::string::npos)
        << shown << "\n"
        << run.err;
  }
  EXPECT_NE(run.err.find("el número de ruta contiene «:»"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("el número de ruta es el nombre de un dispositivo de Windows"),
            std::string::npos);
}

// Routes "a" and "A" name one file: the second replaces the first whole,
// as two routes of one number do.
TEST(HostileFiles, RouteNumbersDifferingInCaseShareOneFile) {
  TempFolder folder;
  const std::string content = kOziRouteHeader + "R,a,r\r\n" + RoutePoint("a", "Primero") +
                              "R,A,r\r\n" + RoutePoint("A", "Segundo");
  const CliRun run = Convert({folder.Write("x.rte", content)});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::vector<std::wstring> names = NamesIn(folder.path() + "Compe");
  EXPECT_EQ(names.size(), 2u);  // the route file and x.wpt
  const std::string route = folder.Read("Compe/x_Ra.rte");
  EXPECT_NE(route.find("Segundo"), std::string::npos);
  EXPECT_EQ(route.find("Primero"), std::string::npos);
}

// A file whose name differs only in case is the same file here: an older
// copy under that name is replaced by the source, and no second file
// appears beside it.
TEST(HostileFiles, TheCopyReplacesAFileOfTheSameNameInOtherCase) {
  TempFolder folder;
  folder.MakeFolder("Ozi");
  folder.Write("Ozi/RUTA.WPT", "older copy");
  const std::string source = kOziWaypointHeader + "1,P,1.5,2.5\r\n";
  const CliRun run = Convert({folder.Write("ruta.wpt", source)});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(NamesIn(folder.path() + "Ozi").size(), 1u);
  EXPECT_EQ(folder.Read("Ozi/ruta.wpt"), source);
  EXPECT_TRUE(folder.Exists("Compe/ruta.wpt"));
}

// A device name is never opened as a file, so nothing waits on a console
// or a port.
INSTANTIATE_TEST_SUITE_P(
    WindowsEntries, NotAFile,
    ::testing::Values(
        EntryCase{"device_con", "CON.rte", [](const std::string&, const std::string&) {}},
        EntryCase{"device_nul", "nul.wpt", [](const std::string&, const std::string&) {}},
        EntryCase{"device_com1", "COM1.rte", [](const std::string&, const std::string&) {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A process of this test's own program: suspended, so that it runs until
// ended, or let run to its end.
PROCESS_INFORMATION StartOwnProgram(bool suspended) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_filter=-*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE,
                               suspended ? CREATE_SUSPENDED : 0, nullptr, nullptr, &startup,
                               &process));
  return process;
}

// A run stopped dead leaves hidden temporaries named after its process.
// The next run that writes into that folder removes those of processes
// that have ended or are another program, and leaves other files alone.
TEST(HostileFiles, TemporariesOfAStoppedRunAreRemovedByTheNextOnWindows) {
  TempFolder folder;
  const PROCESS_INFORMATION ended = StartOwnProgram(false);
  ::WaitForSingleObject(ended.hProcess, INFINITE);
  ::CloseHandle(ended.hThread);
  ::CloseHandle(ended.hProcess);
  const PROCESS_INFORMATION other = StartOwnProgram(true);
  folder.MakeFolder("Compe");
  const std::string stale = "Compe/.vialtrex-" + std::to_string(ended.dwProcessId) + "-0.tmp";
  const std::string others = "Compe/.vialtrex-" + std::to_string(other.dwProcessId) + "-3.tmp";
  folder.Write(stale, "medio escrito");
  folder.Write(others, "de otro programa");
  folder.Write("Compe/.vialtrex-notas.tmp", "del usuario");
  const CliRun run =
      Convert({folder.Write("x.wpt", kOziWaypointHeader + "1,Torre,43.263,-2.935\r\n")});
  ::TerminateProcess(other.hProcess, 0);
  ::CloseHandle(other.hThread);
  ::CloseHandle(other.hProcess);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_FALSE(folder.Exists(stale));
  EXPECT_FALSE(folder.Exists(others));
  EXPECT_EQ(folder.Read("Compe/.vialtrex-notas.tmp"), "del usuario");
  EXPECT_TRUE(folder.Exists("Compe/x.wpt"));
}

}  // namespace
}  // namespace vialtrex::hostile
