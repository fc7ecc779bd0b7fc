#include "core/workspace.h"

#include <algorithm>

namespace vialtrex {

Workspace::Workspace(FileSystem& fileSystem) : fs(fileSystem) {}

void Workspace::Report(Failure::Kind kind, std::string path, std::string reason) {
  Failure failure{kind, std::move(path), std::move(reason)};
  // A route writer prepares its subfolder once per route: one folder that
  // cannot be made is one failure, not one per route; a route file read as
  // both route formats refuses its GPX once.
  if ((kind == Failure::Kind::CreateFolder || kind == Failure::Kind::GpxDatum ||
       kind == Failure::Kind::KmlDatum) &&
      std::find(Failures.begin(), Failures.end(), failure) != Failures.end()) {
    return;
  }
  Failures.push_back(std::move(failure));
}

namespace {
void WriteTitles(Table& routes, Table& points) {
  routes.SetCell(1, 0, " Ruta");
  routes.SetCell(2, 0, " Nombre");
  routes.SetCell(3, 0, " Comentario");
  points.SetCell(1, 0, " Ruta");
  points.SetCell(2, 0, " Wp");
  points.SetCell(3, 0, " Nombre");
  points.SetCell(4, 0, " Latitud");
  points.SetCell(5, 0, " Longitud");
  points.SetCell(6, 0, " Comentario");
}
}  // namespace

void InitTables(Workspace& ws) {
  WriteTitles(ws.Routes, ws.Points);
  WriteTitles(ws.SpareRoutes, ws.SparePoints);
  ws.FileContent.clear();
  ws.FileLines.clear();
}

void SwapSpareTables(Workspace& ws) {
  std::swap(ws.Routes, ws.SpareRoutes);
  std::swap(ws.Points, ws.SparePoints);
  ws.Tracks.swap(ws.SpareTracks);
  ws.PointExtras.swap(ws.SparePointExtras);
}

}  // namespace vialtrex
