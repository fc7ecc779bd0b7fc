// Writes the benchmark corpus: large OziExplorer and CompeGPS files shaped
// like real ones (Windows-1252 names with accents, southern and western
// coordinates, comments, CR LF line ends). The same seed always gives the
// same bytes, so timings from different runs compare the same work.
//
//   vialtrex-make-corpus FOLDER
//
// FOLDER/
//   wpt200k/puntos.wpt        OziExplorer waypoints, 200 000 points
//   rte200x500/rutas.rte      OziExplorer routes, 200 routes of 500 points
//   rte10000x1/rutas.rte      OziExplorer routes, 10 000 routes of 1 point
//   compe100k/ruta.rte        CompeGPS route, 100 000 points
//   lote/lote_001.wpt ...     500 OziExplorer waypoint files of 1 000 points
//   lote_unico/lote.wpt       the same 500 000 points in one file
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/filesystem.h"

namespace {

using vialtrex::FileSystem;
using vialtrex::IoResult;
using vialtrex::kSeparator;
using vialtrex::OutputStream;

// splitmix64: small, fast and identical on every host.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

 private:
  std::uint64_t state_;
};

// Windows-1252: \xE1 á, \xE9 é, \xED í, \xF3 ó, \xFA ú, \xF1 ñ, \xD1 Ñ,
// \xC1 Á, \xFC ü.
const char* const kFirstWords[] = {
    "Cerro",    "Laguna", "Refugio", "Puesto",   "Arroyo",    "Cumbre", "Mirador",
    "Estancia", "Paso",   "Quebrada", "Volc\xE1n", "Bah\xED" "a", "Puerto", "Ca\xF1\xF3n",
    "Pe\xF1\xF3n", "Fuente", "Lago",  "R\xEDo",   "Salto",     "Portezuelo",
};
const char* const kSecondWords[] = {
    "del \xC1lamo", "de los C\xF3ndores", "Ping\xFCino", "San Jos\xE9", "Santa Mar\xED" "a",
    "del \xD1" "and\xFA", "Chaca\xEDto", "de la Pe\xF1" "a", "Tromen", "Lan\xEDn", "Frey",
    "Tronador", "de las Le\xF1" "as", "Huemul", "Aguas Calientes", "del Diablo",
};
const char* const kComments[] = {
    "",
    "",
    "Agua potable",
    "Camping con le\xF1\x61 seca",
    "Cruce del r\xEDo: vadear con cuidado",
    "Refugio abierto todo el a\xF1o",
    "Vista al glaciar",
    "Se\xF1\x61l d\xE9\x62il de tel\xE9\x66ono",
    "Punto de encuentro",
    "Pasarela colgante",
};

std::string Name(Random& random) {
  std::string name = kFirstWords[random.Below(std::size(kFirstWords))];
  if (random.Below(4) != 0) {
    name += ' ';
    name += kSecondWords[random.Below(std::size(kSecondWords))];
  }
  if (random.Below(3) == 0) name += ' ' + std::to_string(1 + random.Below(99));
  return name;
}

// Degrees with 4 to 6 decimals, as handhelds and maps give them.
std::string Degrees(Random& random, int whole, int spread) {
  const int decimals = 4 + random.Below(3);
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const int degrees = whole + random.Below(spread);
  const int fraction = random.Below(scale);
  char text[32];
  std::snprintf(text, sizeof text, "%d.%0*d", degrees, decimals, fraction);
  return text;
}

// Southern Andes and Patagonia: latitude 33 to 54 S, longitude 64 to 73 W.
std::string Latitude(Random& random) { return Degrees(random, 33, 21); }
std::string Longitude(Random& random) { return Degrees(random, 64, 9); }

std::string Comment(Random& random) { return kComments[random.Below(std::size(kComments))]; }

// Collects a file's bytes and writes them through the host layer.
class Output {
 public:
  Output(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  void Line(const std::string& text) {
    bytes_ += text;
    bytes_ += "\r\n";
  }
  bool Save() {
    fs_.Remove(path_);
    std::unique_ptr<OutputStream> out;
    IoResult result = fs_.CreateNew(path_, out);
    if (result) result = out->Write(bytes_);
    if (result) result = out->Close();
    if (!result) std::fprintf(stderr, "%s: %s\n", path_.c_str(), result.reason.c_str());
    return result.ok;
  }

 private:
  FileSystem& fs_;
  std::string path_;
  std::string bytes_;
};

// A waypoint record without its leading number.
std::string OziWaypointFields(Random& random) {
  char altitude[16];
  std::snprintf(altitude, sizeof altitude, "%6d", random.Below(4000));
  return "," + Name(random) + ",-" + Latitude(random) + ",-" +
         Longitude(random) + ",38986.6974105, 0, 1, 3,         0,     65535," + Comment(random) +
         ", 0, 0,    0, " + altitude + ", 6, 0,17,0,10.0,2,,,";
}

void OziWaypointHeader(Output& out) {
  out.Line("OziExplorer Waypoint File Version 1.1");
  out.Line("WGS 84");
  out.Line("Reserved 2");
  out.Line("garmin");
}

std::string Padded3(long number) {
  char text[16];
  std::snprintf(text, sizeof text, "%3ld", number);
  return text;
}

bool OziRoutes(FileSystem& fs, const std::string& path, int routes, int points, std::uint64_t seed) {
  Random random(seed);
  Output out(fs, path);
  out.Line("OziExplorer Route File Version 1.0");
  out.Line("WGS 84");
  out.Line("Reserved 1");
  out.Line("Reserved 2");
  for (int route = 1; route <= routes; ++route) {
    out.Line("R," + Padded3(route) + ",Ruta " + Name(random) + "," + Comment(random) + ",255");
    for (int point = 1; point <= points; ++point) {
      out.Line("W," + Padded3(route) + "," + Padded3(point) + "," + Padded3(point) + "," +
               Name(random) + ",-" + Latitude(random) + ",-" + Longitude(random) +
               ",38986.6973959, 0, 1, 3,         0,     65535," + Comment(random) + ", 0, 0");
    }
  }
  return out.Save();
}

bool CompeRoute(FileSystem& fs, const std::string& path, int points, std::uint64_t seed) {
  Random random(seed);
  Output out(fs, path);
  out.Line("G  WGS 84");
  out.Line("U  1");
  out.Line("R  16711680,Travesia del Lanin,1,-1");
  for (int point = 1; point <= points; ++point) {
    std::string name = Name(random);
    for (char& c : name) {
      if (c == ' ') c = '_';
    }
    char altitude[32];
    std::snprintf(altitude, sizeof altitude, "%d.000000", random.Below(4000));
    out.Line("W  " + name + " A " + Latitude(random) + "\xBAS " + Longitude(random) +
             "\xBAW 27-MAR-62 00:00:00 " + altitude + " " + Comment(random));
    out.Line("w  Waypoint,0,-1.0,16777215,255,1,7,,0.0");
  }
  return out.Save();
}

bool MakeFolder(FileSystem& fs, const std::string& path) {
  if (fs.Kind(path) == vialtrex::EntryKind::Folder) return true;
  IoResult made = fs.CreateFolder(path);
  if (!made) std::fprintf(stderr, "%s: %s\n", path.c_str(), made.reason.c_str());
  return made.ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: vialtrex-make-corpus CARPETA\n");
    return 2;
  }
  FileSystem& fs = vialtrex::HostFileSystem();
  std::string root = argv[1];
  if (root.back() != kSeparator) root += kSeparator;
  bool ok = MakeFolder(fs, root);
  for (const char* folder : {"wpt200k", "rte200x500", "rte10000x1", "compe100k", "lote", "lote_unico"}) {
    ok = ok && MakeFolder(fs, root + folder);
  }
  if (!ok) return 1;

  {
    Random random(1);
    Output out(fs, root + "wpt200k/puntos.wpt");
    OziWaypointHeader(out);
    for (long point = 1; point <= 200000; ++point) out.Line(std::to_string(point) + OziWaypointFields(random));
    ok = out.Save() && ok;
  }
  ok = OziRoutes(fs, root + "rte200x500/rutas.rte", 200, 500, 2) && ok;
  ok = OziRoutes(fs, root + "rte10000x1/rutas.rte", 10000, 1, 3) && ok;
  ok = CompeRoute(fs, root + "compe100k/ruta.rte", 100000, 4) && ok;

  // The batch and the single file hold the same points in the same order;
  // each batch file numbers its own from 1.
  {
    Random random(5);
    Output whole(fs, root + "lote_unico/lote.wpt");
    OziWaypointHeader(whole);
    long number = 1;
    for (int file = 1; file <= 500; ++file) {
      char name[32];
      std::snprintf(name, sizeof name, "lote/lote_%03d.wpt", file);
      Output part(fs, root + name);
      OziWaypointHeader(part);
      for (int point = 1; point <= 1000; ++point) {
        const std::string fields = OziWaypointFields(random);
        part.Line(std::to_string(point) + fields);
        whole.Line(std::to_string(number++) + fields);
      }
      ok = part.Save() && ok;
    }
    ok = whole.Save() && ok;
  }
  return ok ? 0 : 1;
}
