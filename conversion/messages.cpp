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

std::string DescribeWarning(const Warning& warning) {
  const std::string count = std::to_string(warning.count);
  const bool one = warning.count == 1;
  switch (warning.kind) {
    case Warning::Kind::Utf8Replaced:
      return Quoted(warning.path) + " está en UTF-8: " + count +
             (one ? " carácter sin equivalente en Windows-1252 se ha escrito"
                  : " caracteres sin equivalente en Windows-1252 se han escrito") +
             " como «?»";
    case Warning::Kind::UnreadablePoints:
      return Quoted(warning.path) + ": " + count +
             (one ? " punto sin coordenadas legibles; se ha escrito tal como estaba"
                  : " puntos sin coordenadas legibles; se han escrito tal como estaban");
    case Warning::Kind::UnsupportedDatum:
      return "No se ha convertido " + Quoted(warning.path) +
             ": sus coordenadas son UTM sobre el datum " + Quoted(warning.detail) +
             ", cuyo elipsoide no se conoce";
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
