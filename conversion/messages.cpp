/*
 * Turns the outcome of a conversion into Spanish text: failures, warnings, refusals, formats and
 * counts. The functions keep no state between calls and work only from their arguments, so they
 * can be called in any order. Some return a whole sentence, others only a fragment that another
 * message places after its colon. OpenFile, for instance, reports the fragment from
 * DescribeOutOfMemory as a failure's reason, and DescribeFailure later sets it inside a sentence.
 * Changing the start or end of a fragment therefore changes every sentence that carries it.
 */
#include "conversion/messages.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text.h"

namespace vialtrex {

namespace {
// The path goes in as it is, with nothing escaped; the marks show where a name with blanks or
// commas begins and ends.
std::string Quoted(const std::string& path) { return "«" + path + "»"; }

// Digits in groups of three, parted by blanks, as Spanish writes them.
std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so an insertion never shifts the positions still to come. With 1234567,
  // `at` is 7 and then 4, giving "1234 567" and then "1 234 567". Stopping at 3 keeps a blank from
  // landing before the first digit: 123456 becomes "123 456".
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, " ");
  return digits;
}

// In the largest binary unit that leaves at least 1, with one decimal
// after a comma: "1,5 GiB".
std::string Approximate(std::uint64_t bytes) {
  static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  // Starts in KiB, so sizes under 1024 bytes come out as a fraction of one: 512 bytes is "0,5
  // KiB", and 0 is "0,0 KiB".
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  // The bound on `unit` keeps the index inside kUnits. The largest 64-bit size ends at its last
  // entry, as about 16 EiB.
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  // Rounds to whole tenths, halves upwards, then prints the two parts as integers, so the comma
  // does not depend on the locale. 1610612736 bytes reach this line as 1.5 with `unit` at 2; 15
  // tenths give "1,5 GiB".
  const auto tenths = static_cast<std::uint64_t>(value * 10 + 0.5);
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " " + kUnits[unit];
}
}  // namespace

// What `failure.reason` holds depends on the kind: mostly an explanation placed after a colon, but
// a datum name for the two datum kinds, and nothing that is used for GpxEmpty. Code that reports a
// failure has to fill it to suit the sentence here. The switch has no default, so compilers can
// warn when a new kind lacks its wording.
std::string DescribeFailure(const Failure& failure) {
  switch (failure.kind) {
    case Failure::Kind::CreateFolder:
      return "No se pudo crear la carpeta " + Quoted(failure.path) + ": " + failure.reason;
    case Failure::Kind::CopySource:
      return "No se pudo copiar el fichero original en " + Quoted(failure.path) + ": " +
             failure.reason;
    case Failure::Kind::WriteOutput:
      return "No se pudo escribir " + Quoted(failure.path) + ": " + failure.reason;
    // The reason follows "el número de ruta" with no colon, so it must read on as part of that
    // clause.
    case Failure::Kind::UnsafeRouteNumber:
      return "No se escribió " + Quoted(failure.path) + ": el número de ruta " + failure.reason;
    case Failure::Kind::GpxRefused:
      return Quoted(failure.path) + ": " + failure.reason + "; no se ha convertido";
    case Failure::Kind::GpxEmpty:
      return Quoted(failure.path) +
             ": no tiene ningún waypoint, ruta ni track con puntos; no se ha escrito nada";
    // Here the reason is the name of the datum, which is why it is quoted.
    case Failure::Kind::GpxDatum:
      return "No se escribió el GPX de " + Quoted(failure.path) +
             ": sus coordenadas están en el datum " + Quoted(failure.reason) +
             ", que no se sabe pasar a WGS 84 (el datum de todo GPX); los demás ficheros sí se "
             "han escrito";
    case Failure::Kind::KmlDatum:
      return "No se escribió el KML de " + Quoted(failure.path) +
             ": sus coordenadas están en el datum " + Quoted(failure.reason) +
             ", que no se sabe pasar a WGS 84 (el datum de todo KML); los demás ficheros sí se "
             "han escrito";
    case Failure::Kind::OutputNameTaken:
      return "No se escribió " + Quoted(failure.path) + ": " + failure.reason;
    // The closing words hold because OpenFile drops all that this file had added to the batch
    // before it reports this kind.
    case Failure::Kind::OutOfMemory:
      return "No se pudo convertir " + Quoted(failure.path) + ": " + failure.reason +
             "; no se ha escrito nada";
  }
  // Reached only by a value outside the cases above; without it the function would end with no
  // result, which is undefined behaviour.
  return {};
}

// Uses `count` and `detail` only where the kind needs them: OpenFile pushes UnsupportedDatum and
// MapRefused with a count of 0 and the datum or the reason in `detail`.
std::string DescribeWarning(const Warning& warning) {
  const std::string count = std::to_string(warning.count);
  // Only exactly 1 takes the singular. Each choice below spans the verb as well as the noun, since
  // both must agree, and needs its parentheses because + binds tighter than ?:.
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
    case Warning::Kind::GpxReplaced:
      return Quoted(warning.path) + ": " + count +
             (one ? " carácter sin equivalente en Windows-1252 se ha escrito"
                  : " caracteres sin equivalente en Windows-1252 se han escrito") +
             " como «?»";
    case Warning::Kind::GpxSkippedPoints:
      return Quoted(warning.path) + ": " + count +
             (one ? " punto sin latitud y longitud válidas se ha pasado por alto"
                  : " puntos sin latitud y longitud válidas se han pasado por alto");
    case Warning::Kind::GpxOutputPoints:
      return Quoted(warning.path) + ": el GPX escrito deja fuera " + count +
             (one ? " punto sin coordenadas en grados" : " puntos sin coordenadas en grados");
    case Warning::Kind::KmlOutputPoints:
      return Quoted(warning.path) + ": el KML escrito deja fuera " + count +
             (one ? " punto sin coordenadas en grados" : " puntos sin coordenadas en grados");
    case Warning::Kind::SkippedTrackLines:
      // The verb stands before the number here, so the choice is made twice: "se ha pasado por
      // alto 1 línea", "se han pasado por alto 3 líneas".
      return Quoted(warning.path) + ": se " + (one ? "ha pasado" : "han pasado") + " por alto " +
             count +
             (one ? " línea que no es un punto de track válido"
                  : " líneas que no son puntos de track válidos");
    case Warning::Kind::NoTrackPoints:
      return Quoted(warning.path) +
             ": no tiene ningún punto de track válido; no se ha escrito ningún track";
    case Warning::Kind::OziTextChanged:
      return Quoted(warning.path) + ": " + count +
             (one ? " coma o salto de línea se ha escrito como espacio"
                  : " comas o saltos de línea se han escrito como espacios") +
             " en los ficheros OziExplorer, que no los admiten dentro de un campo";
    case Warning::Kind::RouteAltitudesLost:
      return Quoted(warning.path) + ": " + count +
             (one ? " altitud de punto de ruta no cabe" : " altitudes de puntos de ruta no caben") +
             " en los ficheros de OziExplorer, cuyo fichero de ruta no tiene altitudes";
    case Warning::Kind::RouteCommentsLost:
      return Quoted(warning.path) + ": " + count +
             (one ? " comentario de ruta no cabe" : " comentarios de ruta no caben") +
             " en los ficheros de ruta de CompeGPS, que no tienen dónde ponerlos";
    case Warning::Kind::NoDatumLines:
      return Quoted(warning.path) +
             ": no tiene las líneas G y U del datum; se ha leído como WGS 84 en grados";
    // `detail` is the text the format's own refusal check returned, used unquoted as the
    // explanation.
    case Warning::Kind::MapRefused:
      return "No se ha convertido " + Quoted(warning.path) + ": " + warning.detail;
    case Warning::Kind::MapPassedOver:
      return Quoted(warning.path) + ": " + count +
             (one ? " dato del mapa (título, declinación magnética, PolyCal, elemento, comentario "
                    "o posición de apertura) no tiene sitio en el otro formato y se ha pasado por "
                    "alto"
                  : " datos del mapa (título, declinación magnética, PolyCal, elementos, "
                    "comentarios o posición de apertura) no tienen sitio en el otro formato y se "
                    "han pasado por alto");
    case Warning::Kind::MapImageMissing:
      return Quoted(warning.path) + ": no se ha encontrado la imagen " + Quoted(warning.detail) +
             " a su lado; se ha escrito la calibración, y la imagen debe ponerse junto a ella";
    case Warning::Kind::MapOziImage:
      return Quoted(warning.path) + ": la imagen " + Quoted(warning.detail) +
             " es de un formato que solo abre OziExplorer; CompeGPS no podrá abrir el mapa sin "
             "una copia en JPEG, PNG o TIFF";
  }
  return {};
}

std::string DescribeUnreadable(const std::string& path, const std::string& reason) {
  return "No se pudo leer el fichero " + Quoted(path) + ": " + reason;
}

// Starts with a verb and no subject, since the sentence around it has already named the file. The
// size is given exactly and rounded, the limit only rounded; the limit may be 0 when little memory
// is usable.
std::string DescribeTooLarge(std::uint64_t size, std::uint64_t limit) {
  return "ocupa " + Grouped(size) + " bytes (" + Approximate(size) +
         "), más de lo que este equipo puede tener en memoria para convertirlo (hasta " +
         Approximate(limit) + ")";
}

// OpenFile calls this while handling a failed allocation. Building the text allocates too, so the
// call comes after the conversion's tables are released.
std::string DescribeOutOfMemory(std::uint64_t size) {
  return "ocupa " + Grouped(size) + " bytes (" + Approximate(size) +
         "), más de lo que este equipo puede tener en memoria para convertirlo";
}

// Lists the names in the order of `leftOut`, without sorting. The 500 is part of the wording and
// not a parameter, so it must be changed together with the batch's limit.
std::string DescribeLeftOut(const std::string& folder, std::string_view pattern,
                            const std::vector<std::string>& leftOut, std::size_t named) {
  const std::size_t count = leftOut.size();
  std::string text =
      "En " + Quoted(folder) +
      (count == 1 ? " queda sin convertir 1 fichero "
                  : " quedan sin convertir " + std::to_string(count) + " ficheros ") +
      std::string(pattern) + " más allá de los 500 que se convierten de una vez: ";
  const std::size_t shown = std::min(named, count);
  for (std::size_t i = 0; i < shown; ++i) {
    // " y " goes before the last name only when no file is left unnamed; otherwise the tail added
    // after the loop brings its own. Three files with `named` at 3 give "«a», «b» y «c»"; five
    // give "«a», «b», «c» y 2 más".
    if (i > 0) text += i + 1 == shown && shown == count ? " y " : ", ";
    text += Quoted(SplitPath(leftOut[i]).name);
  }
  if (shown < count) text += " y " + std::to_string(count - shown) + " más";
  return text;
}

// The output keeps its full path, so the user can find it, while the source is cut to its file
// name.
std::string DescribeLeftFromEarlier(const std::string& output, const std::string& source) {
  return Quoted(output) + " queda de una conversión anterior: " + Quoted(SplitPath(source).name) +
         " ya no tiene esa ruta; no se ha borrado";
}

std::string DescribeNotRecognised(const OpenResult& result) {
  // Tested first, so binary content outweighs a match with another family.
  if (result.binary) return "no es un fichero de texto";
  // Must come before `otherFamily` is dereferenced below. An empty result tells the caller there
  // is nothing to add.
  if (!result.otherFamily) return {};
  const auto kind = [](Family family) {
    switch (family) {
      case Family::Route:
        return "rutas";
      case Family::Waypoint:
        return "waypoints";
      case Family::Track:
        return "tracks";
      case Family::Gpx:
        return "GPX";
      case Family::Map:
        return "mapas calibrados";
    }
    // An empty string and not a null pointer, as the result is appended to a std::string.
    return "";
  };
  return std::string("es un fichero de ") + kind(*result.otherFamily) + ", no de " +
         kind(result.family);
}

// Judges by the ending alone and never opens the file. A .kmz also gives "KML", unlike
// DescribeFormat, which tells the two apart.
std::string DocumentKind(const std::string& path) {
  return EndsWithNoCase(path, ".kml") || EndsWithNoCase(path, ".kmz") ? "KML" : "GPX";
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
    case Format::OziTrack:
      return "track de OziExplorer";
    case Format::CompeTrack:
      return "track de CompeGPS";
    case Format::Gpx:
      return "GPX";
    case Format::Kml:
      return "KML";
    case Format::Kmz:
      return "KMZ";
    case Format::OziMap:
      return "mapa de OziExplorer";
    case Format::CompeMap:
      return "mapa de CompeGPS";
  }
  return {};
}

std::string DescribeTrackCounts(const TrackCounts& counts) {
  // Zero takes the plural: 0, 1 and 1500 give "0 tracks, 1 segmento, 1500 puntos".
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return count(counts.tracks, "track", "tracks") + ", " +
         count(counts.segments, "segmento", "segmentos") + ", " +
         count(counts.points, "punto", "puntos");
}

std::string DescribeGpxCounts(const OpenResult& result) {
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return count(result.waypoints, "waypoint", "waypoints") + ", " +
         count(static_cast<std::size_t>(result.routes), "ruta", "rutas") + ", " +
         DescribeTrackCounts(result.tracks);
}

}  // namespace vialtrex
