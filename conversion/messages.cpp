#include "conversion/messages.h"

namespace vialtrex {

namespace {
std::string Quoted(const std::string& path) { return "«" + path + "»"; }
}  // namespace

std::string DescribeFailure(const Failure& failure) {
  switch (failure.kind) {
    case Failure::Kind::CreateFolder:
      return "No se pudo crear la carpeta " + Quoted(failure.path) + ": " + failure.reason;
    case Failure::Kind::CopySource:
      return "No se pudo copiar el fichero original en " + Quoted(failure.path) + ": " +
             failure.reason;
    case Failure::Kind::WriteOutput:
      return "No se pudo escribir " + Quoted(failure.path) + ": " + failure.reason;
    case Failure::Kind::UnsafeRouteNumber:
      return "No se escribió " + Quoted(failure.path) + ": el número de ruta " + failure.reason;
  }
  return {};
}

std::string DescribeUnreadable(const std::string& path, const std::string& reason) {
  return "No se pudo leer el fichero " + Quoted(path) + ": " + reason;
}

std::string DescribeFormat(Format format) {
  switch (format) {
    case Format::OziRoute:
      return "ruta de OziExplorer";
    case Format::CompeRoute:
      return "ruta de CompeGPS";
    case Format::OziWaypoints:
      return "waypoints de OziExplorer";
    case Format::CompeWaypoints:
      return "waypoints de CompeGPS";
  }
  return {};
}

}  // namespace vialtrex
