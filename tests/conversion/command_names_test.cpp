// Inputs of one command that share a base name: every output and copy of
// each stays, with the bytes that input gives alone. The first input keeps
// every name it has alone; an output of a later one whose name is taken
// adds that input's extension after the base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert.h"
#include "testkit/temp_folder.h"

namespace vialtrex {
namespace {

using testing::FsPath;
using testing::ReadBytes;
using testing::TempFolder;
using testing::Utf8;

std::string Data(const std::string& name) {
  return ReadBytes(std::string(VIALTREX_TEST_DATA) + testing::Native("/" + name));
}

// Every file under the folder but the inputs, by its path below the
// folder with "/" between names.
std::map<std::string, std::string> Outputs(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  const std::filesystem::path root = FsPath(folder.path());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path relative = entry.path().lexically_relative(root);
    if (!relative.has_parent_path()) continue;
    const std::u8string name = relative.generic_u8string();
    files[std::string(name.begin(), name.end())] = ReadBytes(Utf8(entry.path()));
  }
  return files;
}

// ASCII letters and, for the names below, Ñ as ñ.
std::string Folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at = name.find("\xC3\x91"); at != std::string::npos; at = name.find("\xC3\x91"))
    name[at + 1] = '\xB1';
  return name;
}

struct Input {
  std::string name;
  std::string bytes;
};

// What `inputs` write when converted by one command. With `again`, the
// command runs a second time over its own outputs, which must give the
// same files and tell of no route left from an earlier conversion.
std::map<std::string, std::string> Convert(const std::vector<Input>& inputs,
                                           const std::vector<std::string>& options,
                                           bool again = false) {
  TempFolder folder;
  std::vector<std::string> args = options;
  for (const Input& input : inputs) args.push_back(folder.Write(input.name, input.bytes));
  std::ostringstream out, err;
  EXPECT_EQ(RunConvert(args, out, err), 0) << err.str();
  const std::map<std::string, std::string> written = Outputs(folder);
  if (again) {
    std::ostringstream out2, err2;
    EXPECT_EQ(RunConvert(args, out2, err2), 0) << err2.str();
    EXPECT_EQ(err2.str().find("conversi\xC3\xB3n anterior"), std::string::npos) << err2.str();
    EXPECT_EQ(Outputs(folder), written);
  }
  return written;
}

const std::string kGpx =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<wpt lat=\"40.5\" lon=\"-3.5\"><name>Fuente</name></wpt>\n"
    "<rte><name>Ida</name><rtept lat=\"40.4\" lon=\"-3.7\"><name>Pico</name></rtept></rte>\n"
    "<trk><trkseg><trkpt lat=\"40.1\" lon=\"-3.1\"/><trkpt lat=\"40.2\" lon=\"-3.2\"/>"
    "</trkseg></trk>\n"
    "</gpx>\n";

struct Pair {
  std::string title;
  Input first, second;
  std::vector<std::string> options;
  // The second input's outputs whose names the first one took: the name
  // alone, the name beside the first.
  std::map<std::string, std::string> renamed;
};

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = {
      {"OziExplorer route and waypoints",
       {"X.rte", Data("ozi_route_crlf/input/Ruta1.rte")},
       {"X.wpt", Data("ozi_waypoints/input/Puntos.wpt")},
       {},
       {{"Ozi/X.wpt", "Ozi/X_wpt.wpt"}, {"Compe/X.wpt", "Compe/X_wpt.wpt"}}},
      {"CompeGPS route and waypoints",
       {"X.rte", Data("compe_route/input/Ruta2.rte")},
       {"X.wpt", Data("compe_waypoints/input/Compe.wpt")},
       {},
       {{"Ozi/X.wpt", "Ozi/X_wpt.wpt"}, {"Compe/X.wpt", "Compe/X_wpt.wpt"}}},
      {"OziExplorer waypoints and a CompeGPS route, with GPX",
       {"X.wpt", Data("ozi_waypoints/input/Puntos.wpt")},
       {"X.rte", Data("compe_route/input/Ruta2.rte")},
       {"--gpx"},
       {{"Ozi/X.wpt", "Ozi/X_rte.wpt"},
        {"Compe/X.wpt", "Compe/X_rte.wpt"},
        {"Gpx/X.gpx", "Gpx/X_rte.gpx"}}},
      {"The two track formats",
       {"b.plt", Data("ozi_track/input/Ruta.plt")},
       {"b.trk", Data("compe_track/input/Paseo.trk")},
       {},
       {{"Ozi/b.plt", "Ozi/b_trk.plt"}, {"Compe/b.trk", "Compe/b_trk.trk"}}},
      {"A GPX, then a route of its name",
       {"X.gpx", kGpx},
       {"X.rte", Data("ozi_route_crlf/input/Ruta1.rte")},
       {"--gpx"},
       {{"Ozi/X.wpt", "Ozi/X_rte.wpt"},
        {"Compe/X.wpt", "Compe/X_rte.wpt"},
        {"Compe/X_R1.rte", "Compe/X_rte_R1.rte"},
        {"Gpx/X.gpx", "Gpx/X_rte.gpx"}}},
      {"A route, then a GPX of its name: the GPX's copy moves aside",
       {"X.rte", Data("ozi_route_crlf/input/Ruta1.rte")},
       {"X.gpx", kGpx},
       {"--gpx"},
       {{"Gpx/X.gpx", "Gpx/X_gpx.gpx"},
        {"Ozi/X.wpt", "Ozi/X_gpx.wpt"},
        {"Compe/X.wpt", "Compe/X_gpx.wpt"},
        {"Compe/X_R1.rte", "Compe/X_gpx_R1.rte"}}},
      {"Names that differ only in case, as one file where the host ignores case",
       {"Sierra.rte", Data("ozi_route_crlf/input/Ruta1.rte")},
       {"sierra.wpt", Data("ozi_waypoints/input/Puntos.wpt")},
       {},
       {{"Ozi/sierra.wpt", "Ozi/sierra_wpt.wpt"}, {"Compe/sierra.wpt", "Compe/sierra_wpt.wpt"}}},
      {"Names that differ in the case of a letter beyond ASCII",
       {"Pe\xC3\xB1"
        "alara.rte",
        Data("ozi_route_crlf/input/Ruta1.rte")},
       {"PE\xC3\x91"
        "ALARA.wpt",
        Data("ozi_waypoints/input/Puntos.wpt")},
       {},
       {{"Ozi/PE\xC3\x91"
         "ALARA.wpt",
         "Ozi/PE\xC3\x91"
         "ALARA_wpt.wpt"},
        {"Compe/PE\xC3\x91"
         "ALARA.wpt",
         "Compe/PE\xC3\x91"
         "ALARA_wpt.wpt"}}},
      {"The two calibrated maps",
       {"M.map", Data("ozi_map/input/Guadarrama.map")},
       {"M.imp", Data("compe_map/input/Sierra.imp")},
       {},
       {{"Ozi/M.map", "Ozi/M_imp.map"}, {"Compe/M.imp", "Compe/M_imp.imp"}}},
  };
  return pairs;
}

class SharedBaseName : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SharedBaseName, KeepsEveryOutputOfBoth) {
  const Pair& pair = Pairs()[GetParam()];
  SCOPED_TRACE(pair.title);
  const std::map<std::string, std::string> first = Convert({pair.first}, pair.options);
  const std::map<std::string, std::string> second = Convert({pair.second}, pair.options);
  std::map<std::string, std::string> expected = first;
  for (const auto& [name, bytes] : second) {
    const auto renamed = pair.renamed.find(name);
    const std::string target = renamed == pair.renamed.end() ? name : renamed->second;
    // A name only the second input writes stays as it is.
    EXPECT_EQ(first.count(target), 0u) << target << " is written by both alone";
    expected[target] = bytes;
  }
  for (const auto& moved : pair.renamed) {
    const std::string& name = moved.first;
    EXPECT_TRUE(
        std::any_of(first.begin(), first.end(),
                    [&name](const auto& file) { return Folded(file.first) == Folded(name); }))
        << name << " is not the first input's";
    EXPECT_EQ(second.count(name), 1u) << name << " is not the second input's";
  }
  const std::map<std::string, std::string> both =
      Convert({pair.first, pair.second}, pair.options, true);
  for (const auto& [name, bytes] : expected) {
    const auto found = both.find(name);
    if (found == both.end()) {
      ADD_FAILURE() << name << " missing";
    } else {
      EXPECT_EQ(found->second, bytes) << name;
    }
  }
  for (const auto& [name, bytes] : both) {
    EXPECT_EQ(expected.count(name), 1u) << name << " written but not expected";
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, SharedBaseName, ::testing::Range<std::size_t>(0, Pairs().size()));

// The same input named twice, and a namesake in another folder, keep
// their names: nothing of the command clashes.
TEST(SharedBaseName, TheSameInputTwiceKeepsItsNames) {
  TempFolder folder;
  folder.MakeFolder("otra");
  const std::string wpt = Data("ozi_waypoints/input/Puntos.wpt");
  const std::string first = folder.Write("Sierra.wpt", wpt);
  const std::string second = folder.Write("otra/Sierra.wpt", wpt);
  std::ostringstream out, err;
  EXPECT_EQ(RunConvert({"--gpx", first, second, first}, out, err), 0) << err.str();
  EXPECT_TRUE(folder.Exists("Gpx/Sierra.gpx"));
  EXPECT_TRUE(folder.Exists("otra/Gpx/Sierra.gpx"));
  EXPECT_TRUE(folder.Exists("Compe/Sierra.wpt"));
  EXPECT_FALSE(folder.Exists("Gpx/Sierra_wpt.gpx"));
  EXPECT_FALSE(folder.Exists("Compe/Sierra_wpt.wpt"));
}

// A third input finds both names taken: its clashing outputs are not
// written, each is a reported failure, and nothing of the first two is
// replaced.
TEST(SharedBaseName, AClashThatCannotBeAvoidedFails) {
  TempFolder folder;
  const std::string route = Data("ozi_route_crlf/input/Ruta1.rte");
  const std::string points = Data("ozi_waypoints/input/Puntos.wpt");
  const std::string x = folder.Write("X.rte", route);
  const std::string aside = folder.Write("X_wpt.rte", route);
  const std::string last = folder.Write("X.wpt", points);
  std::ostringstream out, err;
  EXPECT_EQ(RunConvert({x, aside, last}, out, err), 1);
  EXPECT_NE(err.str().find("Compe" + testing::Native("/") +
                           "X.wpt\xC2\xBB: otro fichero de esta "
                           "misma orden ya se escribi\xC3\xB3"),
            std::string::npos)
      << err.str();
  const std::map<std::string, std::string> alone = Convert({{"X.rte", route}}, {});
  const std::map<std::string, std::string> written = Outputs(folder);
  EXPECT_EQ(written.at("Compe/X.wpt"), alone.at("Compe/X.wpt"));
  EXPECT_EQ(written.at("Ozi/X.wpt"), alone.at("Ozi/X.wpt"));
  EXPECT_EQ(written.at("Compe/X_wpt.wpt"), alone.at("Compe/X.wpt"));
  EXPECT_EQ(written.at("Ozi/X_wpt.wpt"), alone.at("Ozi/X.wpt"));
  EXPECT_EQ(written.count("Compe/X_wpt_wpt.wpt"), 0u);
}

}  // namespace
}  // namespace vialtrex
