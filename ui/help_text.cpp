/*
 * Holds the Spanish help text as a constant table of UTF-8 lines and joins them into one string on
 * request. No state changes between calls, so they can come at any time and each builds a fresh
 * string. TFmHelp asks for the text in its constructor and puts it in Memo1; what the user types
 * there changes that box and not the table. Line breaks come from the joining, so an entry carries
 * none of its own.
 */
#include "ui/help_text.h"

#include <QStringList>

namespace vialtrex::ui {

namespace {

// Blanks at either end of a line are part of the text: the file lists are
// indented by hand.
constexpr const char* kLines[] = {
    "Vialtrex",
    "",
    "Convierte automáticamente ficheros de ruta .rte y de waypoint .wpt de ",
    "OziExplorer a CompeGps y viceversa, listos para utilizar en la Pda",
    "",
    "Por ejemplo si leemos un fichero de ruta de Oziexplorer, generará un .wpt de",
    "Ozi explorer y los .wpt y .rte para CompeGps",
    "",
    "El programa identifica el formato de los ficheros al abrirlos y los ",
    "convierte",
    "",
    "Si marcamos el Check de 'Todos los ficheros del directorio', realizará la ",
    "conversión completa para todos los ficheros existentes, símplemente con la ",
    "selección de uno cualquiera de ellos",
    "",
    " Oziexplorer",
    " -----------",
    "  Leemos el fichero de ruta de Ozi",
    "",
    "      C:\\Rutas\\Ruta1.rte",
    "",
    "  Mostrará los datos en pantalla y generará automáticamente",
    "",
    "     C:\\Rutas\\Ozi\\Ruta1.rte",
    "     C:\\Rutas\\Ozi\\Ruta1.wpt",
    "     C:\\Rutas\\Compe\\Ruta1_R0.rte",
    "     C:\\Rutas\\Compe\\Ruta1_R1.rte",
    "     C:\\Rutas\\Compe\\Ruta1_R2.rte",
    "     C:\\Rutas\\Compe\\Ruta1_R3.rte",
    "     .......  Tantos ficheros como rutas contenga el fichero de Ozi",
    "     C:\\Rutas\\Compe\\Ruta1.wpt",
    "",
    " Compegps",
    " -----------",
    "  Leemos el fichero de ruta de CompeGps",
    "",
    "      C:\\Rutas\\Ruta2.rte",
    "",
    "  Mostrará los datos en pantalla y generará automáticamente",
    "",
    "     C:\\Rutas\\Compe\\Ruta2.rte",
    "     C:\\Rutas\\Compe\\Ruta2.wpt",
    "     C:\\Rutas\\Ozi\\Ruta2_R0.rte",
    "     C:\\Rutas\\Ozi\\Ruta2.wpt",
    "",
    "  ## Generará tantos ficheros de ruta para CompeGps como contenga el fichero",
    "",
    "Igual procedimiento para los ficheros de WayPoint",
    "",
    " Tracks",
    " -----------",
    "  Con el botón Track leemos un track de Ozi (.plt) o de CompeGps (.trk)",
    "",
    "      C:\\Rutas\\Paseo.plt",
    "",
    "  Mostrará sus puntos en la tabla de Way Point (número de track, número de",
    "  punto, latitud, longitud, fecha y hora UTC y altitud), el track en la de",
    "  Rutas (su nombre, segmentos y puntos) y generará automáticamente",
    "",
    "     C:\\Rutas\\Ozi\\Paseo.plt",
    "     C:\\Rutas\\Compe\\Paseo.trk",
    "",
    "  Un track .trk de CompeGps da, igual, C:\\Rutas\\Compe\\Paseo.trk y",
    "  C:\\Rutas\\Ozi\\Paseo.plt. Pasan todos los puntos con todas sus cifras, los",
    "  segmentos, la altitud (pies en el .plt, metros en el .trk), la fecha y la",
    "  hora, y el nombre y el color del track. La línea de estado dice cuántos",
    "  tracks, segmentos y puntos se han convertido",
    "",
    " GPX",
    " -----------",
    "  Un fichero GPX (versión 1.0 o 1.1), abierto con cualquiera de los botones",
    "  (su diálogo ofrece también los .gpx) o arrastrado a la ventana, se copia",
    "  en C:\\Rutas\\Gpx\\Viaje.gpx. Sus waypoints dan Ozi\\Viaje.wpt y",
    "  Compe\\Viaje.wpt; cada ruta, Ozi\\Viaje_R1.rte y Compe\\Viaje_R1.rte (R2...",
    "  para las demás); cada track, Ozi\\Viaje.plt y Compe\\Viaje.trk (Viaje_T2...).",
    "  Pasan nombres, comentarios, coordenadas, altitudes y horas que los formatos",
    "  admiten; un carácter sin forma en Windows-1252 se escribe «?». La línea de",
    "  estado cuenta sus waypoints, rutas y tracks. Con 'También GPX' marcado, o",
    "  con vialtrex-convert --gpx, se escribe además un GPX de cada fichero en Gpx",
    "",
    " Mapa",
    " -----------",
    "  A la derecha de las tablas, el mapa dibuja lo último leído: las rutas como",
    "  líneas con sus puntos, los tracks como líneas cortadas entre segmentos y los",
    "  waypoints con sus nombres. La rueda, + y - acercan y alejan; se mueve",
    "  arrastrando o con las flechas; 'Ajustar' lo muestra todo otra vez. Elegir un",
    "  punto en la tabla lo marca y lo centra; pinchar un punto en el mapa elige su",
    "  fila; elegir una ruta o un track en la tabla de Rutas deja en la otra sólo",
    "  sus puntos (Esc vuelve a los de antes). Debajo, el perfil de altitud y las",
    "  cifras: distancia, subida y bajada (cambios de menos de 5 m no cuentan),",
    "  altitud mínima y máxima, y en los tracks la duración y el tiempo en",
    "  movimiento; sin nada elegido, 'Todo': todas las rutas y tracks juntos.",
    "  'Guardar imagen...' lo guarda en PNG o SVG; la casilla 'Mapa' lo oculta, y",
    "  se recuerda",
};
// The first 48 lines are the help text as it always was; the tracks, GPX
// and the map came later.
static_assert(std::size(kLines) == 94);

}  // namespace

QString HelpText() {
  QStringList lines;
  // The literals have to reach this call as UTF-8 bytes. An "á" is two bytes, C3 A1, which
  // fromUtf8 turns into one character; read as Latin-1 it would show as two, "Ã¡", and push the
  // rest of its line one column to the right.
  for (const char* line : kLines) lines.append(QString::fromUtf8(line));
  // The line feed goes between entries and not after the last, so 94 entries give 93 line feeds
  // and the text ends without an empty line below it. The empty second entry leaves two line feeds
  // in a row after "Vialtrex".
  return lines.join(QLatin1Char('\n'));
}

}  // namespace vialtrex::ui
