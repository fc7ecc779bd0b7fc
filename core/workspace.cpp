#include "core/workspace.h"

#include <algorithm>

namespace vialtrex {

Workspace::Workspace(FileSystem& fileSystem) : fs(fileSystem) {}

void Workspace::Report(Failure::Kind kind, std::string path, std::string reason) {
  Failure failure{kind, std::move(path), std::move(reason)};
  // A route writer prepares its subfolder once per route: one folder that
  // cannot be made is one failure, not one per route; a route file read as
  // both route formats refuses its GPX once.
  if ((kind == Failure::Kind::CreateFolder || kind == Failure::Kind::GpxDatum) &&
      std::find(Failures.begin(), Failures.end(), failure) != Failures.end()) {
    return;
  }
  Failures.push_back(std::move(failure));
}

void InitTables(Workspace& ws) {
  ws.Routes.SetCell(1, 0, " Ruta");
  ws.Routes.SetCell(2, 0, " Nombre");
  ws.Routes.SetCell(3, 0, " Comentario");
  ws.Points.SetCell(1, 0, " Ruta");
  ws.Points.SetCell(2, 0, " Wp");
  ws.Points.SetCell(3, 0, " Nombre");
  ws.Points.SetCell(4, 0, " Latitud");
  ws.Points.SetCell(5, 0, " Longitud");
  ws.Points.SetCell(6, 0, " Comentario");
  ws.FileContent.clear();
  ws.FileLines.clear();
}

}  // namespace vialtrex
