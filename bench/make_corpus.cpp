// Writes the benchmark corpus (bench/corpus.h) into a folder:
//
//   vialtrex-make-corpus FOLDER
//
// FOLDER/
//   wpt200k/puntos.wpt        OziExplorer waypoints, 200 000 points
//   rte200x500/rutas.rte      OziExplorer routes, 200 routes of 500 points
//   rte10000x1/rutas.rte      OziExplorer routes, 10 000 routes of 1 point
//   compe100k/ruta.rte        CompeGPS route, 100 000 points
//   compe100k-ozi/ruta.rte    the same route as an OziExplorer route file
//   lote/lote_001.wpt ...     500 OziExplorer waypoint files of 1 000 points
//   lote_unico/lote.wpt       the same 500 000 points in one file
//   plt1m/track.plt           OziExplorer track, 1 000 000 points
//   plt100k/track.plt         OziExplorer track, 100 000 points (its first tenth)
//   gpx1m/track.gpx           the million-point walk as a GPX 1.1 track
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "core/filesystem.h"

namespace {

using vialtrex::EntryKind;
using vialtrex::FileSystem;
using vialtrex::IoResult;
using vialtrex::OutputStream;

bool Report(const std::string& path, const IoResult& result) {
  if (!result) std::fprintf(stderr, "%s: %s\n", path.c_str(), result.reason.c_str());
  return result.ok;
}

bool Save(FileSystem& fs, const std::string& path, const std::string& bytes) {
  fs.Remove(path);
  std::unique_ptr<OutputStream> out;
  IoResult result = fs.CreateNew(path, out);
  if (result) result = out->Write(bytes);
  if (result) result = out->Close();
  return Report(path, result);
}

bool MakeFolder(FileSystem& fs, const std::string& path) {
  if (fs.Kind(path) == EntryKind::Folder) return true;
  return Report(path, fs.CreateFolder(path));
}

}  // namespace

int main(int argc, char* argv[]) {
  namespace bench = vialtrex::bench;
  if (argc != 2) {
    std::fprintf(stderr, "Uso: vialtrex-make-corpus CARPETA\n");
    return 2;
  }
  FileSystem& fs = vialtrex::HostFileSystem();
  std::string root = argv[1];
  if (root.back() != vialtrex::kSeparator) root += vialtrex::kSeparator;
  bool ok = MakeFolder(fs, root);
  for (const char* folder : {"wpt200k", "rte200x500", "rte10000x1", "compe100k", "compe100k-ozi",
                             "lote", "lote_unico", "plt1m", "plt100k", "gpx1m"}) {
    ok = ok && MakeFolder(fs, root + folder);
  }
  if (!ok) return 1;

  ok = Save(fs, root + "wpt200k/puntos.wpt", bench::OziWaypointFile(200000, 1)) && ok;
  ok = Save(fs, root + "rte200x500/rutas.rte", bench::OziRouteFile(200, 500, 2)) && ok;
  ok = Save(fs, root + "rte10000x1/rutas.rte", bench::OziRouteFile(10000, 1, 3)) && ok;
  ok = Save(fs, root + "compe100k/ruta.rte", bench::CompeRouteFile(100000, 4)) && ok;
  ok = Save(fs, root + "compe100k-ozi/ruta.rte", bench::OziTwinOfCompeRoute(100000, 4)) && ok;

  std::vector<std::string> parts;
  std::string whole;
  bench::OziWaypointBatch(500, 1000, 5, parts, whole);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "lote/lote_%03zu.wpt", i + 1);
    ok = Save(fs, root + name, parts[i]) && ok;
  }
  ok = Save(fs, root + "lote_unico/lote.wpt", whole) && ok;
  ok = Save(fs, root + "plt1m/track.plt", bench::OziTrackFile(1000000, 6)) && ok;
  ok = Save(fs, root + "plt100k/track.plt", bench::OziTrackFile(100000, 6)) && ok;
  ok = Save(fs, root + "gpx1m/track.gpx", bench::GpxTrackFile(1000000, 6)) && ok;
  return ok ? 0 : 1;
}
