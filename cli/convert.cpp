/*
 * Turns a command line into conversion jobs, runs them one after another over a shared Workspace,
 * and reports the outcome as text and an exit code. The arguments and then the names are checked
 * first, so a usage error returns 2 before any conversion starts. Each name becomes one job, or
 * one per family for a folder given without a kind option. A job's files are printed once its
 * command has ended, followed by the failures and warnings the Workspace then holds. Converted
 * files go to out and problems to err, and a single flag gathered over the jobs decides between 0
 * and 1.
 */
#include "cli/convert.h"

#include <iterator>
#include <optional>

#include "conversion/commands.h"
#include "conversion/figures.h"
#include "conversion/messages.h"
#include "core/paths.h"
#include "core/text.h"
#include "formats/kmz.h"

namespace vialtrex {

namespace {

// The 500 here and in RunConvert's summary line is plain text, not taken from a constant, so a
// change of the batch limit has to be made in both places.
constexpr const char* kUsage =
    "Uso: vialtrex-convert [opciones] FICHERO|CARPETA...\n"
    "\n"
    "Convierte ficheros de ruta (.rte), de waypoint (.wpt) y de track (.plt, .trk) de\n"
    "OziExplorer a CompeGPS y viceversa, y ficheros GPX (.gpx) y KML (.kml, .kmz) a\n"
    "los dos. Copia cada original en la carpeta Ozi, Compe, Gpx o Kml que tiene al\n"
    "lado y escribe allí los ficheros convertidos.\n"
    "\n"
    "Una CARPETA se convierte entera: sus rutas, sus waypoints, sus tracks, sus GPX y KML\n"
    "(hasta 500 de cada clase, por orden de nombre), cada uno según su contenido.\n"
    "\n"
    "  --route     trata cada FICHERO como fichero de ruta (por omisión, si acaba en .rte);\n"
    "              de una CARPETA, solo convierte las rutas\n"
    "  --waypoint  trata cada FICHERO como fichero de waypoint (por omisión, si acaba en .wpt)\n"
    "  --track     trata cada FICHERO como fichero de track (por omisión, si acaba en .plt\n"
    "              o en .trk): un track .plt da un .trk de CompeGPS y al revés\n"
    "              Un FICHERO que acaba en .gpx, .kml o .kmz es GPX o KML: sus waypoints,\n"
    "              rutas y tracks dan los .wpt, .rte, .plt y .trk de OziExplorer y de\n"
    "              CompeGPS\n"
    "  --gpx       escribe además, en la carpeta Gpx, un GPX 1.1 con todo lo que\n"
    "              contiene cada FICHERO\n"
    "  --kml       escribe además, en la carpeta Kml, un KML (Google Earth) con todo\n"
    "              lo que contiene cada FICHERO\n"
    "  --kmz       lo mismo, comprimido como KMZ\n"
    "  --all       convierte todos los ficheros de la misma clase de la carpeta de\n"
    "              FICHERO (hasta 500, y siempre FICHERO); FICHERO no tiene por qué\n"
    "              existir\n"
    "  -q, --quiet no escribe una línea por fichero; solo los errores y el resumen\n"
    "  --version   muestra la versión\n"
    "  --resumen   tras cada FICHERO, una tabla (columnas separadas por tabuladores) con\n"
    "              la distancia, la subida y la bajada, la altitud mínima y la máxima\n"
    "              de cada ruta y track, y la duración y el tiempo en movimiento de\n"
    "              cada track; con más de uno, una última fila Todo con todos juntos\n"
    "  --help      muestra esta ayuda\n"
    "\n"
    "Termina con una línea de resumen. Sale con 0 si se convirtieron todos los\n"
    "ficheros pedidos, 1 si alguno (también de una carpeta) no se pudo leer, no se\n"
    "reconoció, se rechazó, quedó fuera por pasar de 500 o no se pudo escribir, y 2\n"
    "si la orden está mal escrita. Los avisos (caracteres UTF-8 sin equivalente,\n"
    "puntos sin coordenadas legibles) van a la salida de errores y no cambian el\n"
    "código de salida.\n";

// Starts with a space and ends the line: a caller appends it to an unfinished sentence and adds no
// newline of its own.
constexpr const char* kSeeHelp = " (véase vialtrex-convert --help)\n";

// How many of the files a batch left out are named on standard error.
constexpr std::size_t kLeftOutNamed = 5;

// One track format among those recognised is enough, so a file recognised as two formats still
// gets its track counts.
bool IsTrack(const OpenResult& result) {
  for (const Format format : result.recognised) {
    if (format == Format::OziTrack || format == Format::CompeTrack) return true;
  }
  return false;
}

// The size test also guards the index, as recognised may be empty. A document format recognised
// beside another one does not count.
bool IsGpx(const OpenResult& result) {
  return result.recognised.size() == 1 && IsDocumentFormat(result.recognised[0]);
}

// The figures of each file read, kept until the file's line is printed.
class SummaryObserver final : public CommandObserver {
 public:
  // The table is made while the command is still running, from the lines ws holds at that moment,
  // and kept as finished text. A file that was not converted adds no entry, so tables can be
  // shorter than the command's list of files.
  bool AfterFile(const Workspace& ws, const std::string& path, const OpenResult& result) override {
    if (result.status == OpenStatus::Converted)
      tables.emplace_back(path, SummaryTable(CollectLines(ws)));
    return true;
  }
  // Path and table, in the order the files were read. RunConvert walks it with a single cursor
  // beside the result's files and so depends on that order.
  std::vector<std::pair<std::string, std::string>> tables;
};

// Spells the option for the message about two kinds given together. Gpx and Map have no option of
// their own and give an empty string; the parser passes only the other three.
const char* KindOption(Family family) {
  switch (family) {
    case Family::Route:
      return "--route";
    case Family::Waypoint:
      return "--waypoint";
    case Family::Track:
      return "--track";
    case Family::Gpx:
    case Family::Map:
      break;
  }
  return "";
}

// What a folder argument converts: every kind, each told by its content.
constexpr Family kFolderFamilies[] = {Family::Route, Family::Waypoint, Family::Track, Family::Gpx,
                                      Family::Map};

// One call of RunOpenCommand. With wholeFolder set, path is either a folder ending in a separator
// or, under --all, a file name that stands for its folder.
struct Job {
  Family family;
  std::string path;
  bool wholeFolder;
  bool folderArgument;  // one kind of a folder given whole: finding none is no error
};

// One line per file: what was written on standard output, what went wrong
// on standard error. Quiet leaves out the lines of the files converted.
void PrintFile(const std::string& path, const OpenResult& result, bool quiet, std::ostream& out,
               std::ostream& err) {
  // Each status but Converted returns inside the switch, so what follows it deals with converted
  // files alone.
  switch (result.status) {
    case OpenStatus::NotAFile:
      err << path << ": no existe o no es un fichero normal\n";
      return;
    case OpenStatus::Unreadable:
    case OpenStatus::Refused:
      return;  // reported once the command has ended
    case OpenStatus::TooShort:
    case OpenStatus::Unrecognised:
      // A specific reason wins; an empty one falls back to a general line chosen by the status.
      if (const std::string why = DescribeNotRecognised(result); !why.empty()) {
        err << path << ": " << why << "; no se ha convertido\n";
      } else if (result.status == OpenStatus::TooShort) {
        err << path << ": " << kNotOziNorCompe << "\n";
      } else {
        err << path << ": formato no reconocido; no se ha convertido\n";
      }
      return;
    case OpenStatus::Converted:
      break;
  }
  // Comes before the test of quiet and goes to err, so -q does not hide these lines.
  for (const std::string& left : result.leftFromEarlier) {
    err << DescribeLeftFromEarlier(left, path) << "\n";
  }
  if (quiet) return;
  out << path << ": ";
  for (std::size_t i = 0; i < result.recognised.size(); ++i) {
    out << (i ? " y " : "") << DescribeFormat(result.recognised[i]);
  }
  out << "; escritos:";
  if (result.written.empty()) out << " ninguno";
  for (const std::string& written : result.written) out << " " << written;
  for (const std::string& copy : result.copiesReplaced) out << "; copia puesta al día: " << copy;
  // A document is asked about first, then a track; a file that is neither ends its line without
  // counts.
  if (IsGpx(result)) {
    out << "; " << DescribeGpxCounts(result);
  } else if (IsTrack(result)) {
    out << "; " << DescribeTrackCounts(result.tracks);
  }
  out << "\n";
}

// Only 1 takes the singular: 0 gives "0 ficheros" and 1 gives "1 fichero".
std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Once the jobs are running, a problem in one sets failed and the next still runs, so the summary
// line closes the output even after errors.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileSystem& fs) {
  std::optional<Family> forced;
  bool all = false;
  bool alsoGpx = false;
  bool alsoKml = false;
  bool alsoKmz = false;
  bool figures = false;
  bool quiet = false;
  std::vector<std::string> names;
  // After "--" each argument is a name, even one such as -x.plt or a second "--".
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // Fresh for each argument and set only by the three kind options, so the conflict test below
    // concerns them alone.
    std::optional<Family> kind;
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      // Returns at once: later arguments are not looked at, while a mistake in an earlier one has
      // already returned 2.
      out << kUsage;
      return 0;
    } else if (!optionsEnded && arg == "--version") {
      out << "vialtrex-convert " VIALTREX_VERSION "\n";
      return 0;
    } else if (!optionsEnded && arg == "--route") {
      kind = Family::Route;
    } else if (!optionsEnded && arg == "--waypoint") {
      kind = Family::Waypoint;
    } else if (!optionsEnded && arg == "--track") {
      kind = Family::Track;
    } else if (!optionsEnded && arg == "--gpx") {
      alsoGpx = true;
    } else if (!optionsEnded && arg == "--kml") {
      alsoKml = true;
    } else if (!optionsEnded && arg == "--kmz") {
      // Tested while parsing, so a build that cannot write KMZ refuses the order before anything
      // is converted.
      if (!KmzSupported()) {
        err << "vialtrex-convert: esta compilación no escribe KMZ" << kSeeHelp;
        return 2;
      }
      alsoKmz = true;
    } else if (!optionsEnded && arg == "--resumen") {
      figures = true;
    } else if (!optionsEnded && arg == "--all") {
      all = true;
    } else if (!optionsEnded && (arg == "-q" || arg == "--quiet")) {
      quiet = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" fails the length test and is taken as a name.
      err << "vialtrex-convert: opción desconocida: " << arg << kSeeHelp;
      return 2;
    } else {
      names.push_back(arg);
    }
    if (kind) {
      // The same kind given twice is accepted. With --route and then --track the order is refused,
      // and the message names --route first.
      if (forced && *forced != *kind) {
        err << "vialtrex-convert: " << KindOption(*forced) << " y " << KindOption(*kind)
            << " no pueden ir juntas" << kSeeHelp;
        return 2;
      }
      forced = kind;
    }
  }
  if (names.empty()) {
    err << "vialtrex-convert: falta el FICHERO o la CARPETA" << kSeeHelp;
    return 2;
  }

  std::vector<Job> jobs;
  for (const std::string& name : names) {
    // Made absolute as given, without resolving "." or "..": the folder and
    // the name are then cut from it as from a chosen path.
    std::string path = name;
    if (NeedsCurrentFolder(path)) path = fs.CurrentFolder() + path;
    // Asked before the suffix is looked at, so a folder called viajes.rte is converted as a
    // folder. A path that does not exist goes on as a file and is reported by its command.
    if (fs.Kind(path) == EntryKind::Folder) {
      // With the separator at its end the whole path is the folder part when it is split; without
      // it the last folder would be taken for a file name.
      if (!IsSeparator(path.back())) path += kSeparator;
      if (forced) {
        // With a kind asked for, finding none is an error by itself, so folderArgument is false.
        // Without one the families share the path, and only a folder empty for all of them is an
        // error.
        jobs.push_back({*forced, path, true, false});
      } else {
        for (const Family family : kFolderFamilies) {
          jobs.push_back({family, path, true, true});
        }
      }
      continue;
    }
    Family family;
    // The option outranks the suffix: --track notas.txt is accepted, and ruta.rte given with
    // --waypoint is handled as a waypoint file.
    if (forced) {
      family = *forced;
    } else if (EndsWithNoCase(name, ".rte")) {
      family = Family::Route;
    } else if (EndsWithNoCase(name, ".wpt")) {
      family = Family::Waypoint;
    } else if (EndsWithNoCase(name, ".plt") || EndsWithNoCase(name, ".trk")) {
      family = Family::Track;
    } else if (EndsWithNoCase(name, ".gpx") || EndsWithNoCase(name, ".kml") ||
               EndsWithNoCase(name, ".kmz")) {
      family = Family::Gpx;
    } else if (EndsWithNoCase(name, ".map") || EndsWithNoCase(name, ".imp")) {
      family = Family::Map;
    } else {
      // One name of unknown kind ends the whole order, even when earlier names have made their
      // jobs, as none has run yet.
      err << "vialtrex-convert: " << name
          << ": no acaba en .rte, .wpt, .plt, .trk, .gpx, .kml, .kmz, .map ni .imp; indique "
             "--route, "
             "--waypoint o "
             "--track"
          << kSeeHelp;
      return 2;
    }
    jobs.push_back({family, path, all, false});
  }

  Workspace ws(fs);
  InitTables(ws);
  ws.AlsoGpx = alsoGpx;
  ws.AlsoKml = alsoKml;
  ws.AlsoKmz = alsoKmz;
  bool failed = false;
  std::size_t planned = 0, handed = 0, converted = 0, leftOut = 0, writeFailures = 0;
  // The kinds a folder argument found nothing of, by folder: a folder
  // without a single file to convert is an error.
  std::string emptyFolder;
  // Counts the empty kinds of emptyFolder. This needs the jobs of one folder to stand next to each
  // other in jobs, as the loop above leaves them.
  std::size_t emptyKinds = 0;
  for (const Job& job : jobs) {
    // Told once the command has ended: only then are its outputs in place.
    SummaryObserver summaries;
    // Without --resumen no observer is passed, so summaries.tables stays empty and the matching
    // below prints nothing.
    const CommandResult result =
        RunOpenCommand(ws, job.family, job.path, job.wholeFolder, figures ? &summaries : nullptr);
    std::size_t nextSummary = 0;
    for (const FileOutcome& file : result.files) {
      PrintFile(file.path, file.result, quiet, out, err);
      // The cursor moves only on a match. With files A, B and C, and B not converted, the tables
      // are those of A and C: B prints none and the cursor waits at C. Tables are printed under -q
      // too.
      if (nextSummary < summaries.tables.size() &&
          summaries.tables[nextSummary].first == file.path) {
        out << summaries.tables[nextSummary++].second;
      }
    }
    planned += result.planned;
    handed += result.files.size();
    converted += result.Converted();
    if (result.listedNothing) {
      if (job.folderArgument) {
        // A new folder starts again at 1. A folder holding only waypoint files ends at 4, below
        // the number of families, and is no error.
        emptyKinds = emptyFolder == job.path ? emptyKinds + 1 : 1;
        emptyFolder = job.path;
        if (emptyKinds == std::size(kFolderFamilies)) {
          err << job.path
              << ": no hay ficheros .rte, .wpt, .plt, .trk, .gpx, .kml, .kmz, .map ni .imp\n";
          failed = true;
        }
      } else {
        // Here path may be a file name given with --all, so its folder is cut from it for the
        // message.
        err << SplitPath(job.path).folder << ": no hay ficheros " << PatternOf(job.family) << "\n";
        failed = true;
      }
    }
    // The message names at most kLeftOutNamed files, while the summary counts them all.
    if (!result.leftOut.empty()) {
      err << DescribeLeftOut(SplitPath(job.path).folder, PatternOf(job.family), result.leftOut,
                             kLeftOutNamed)
          << "\n";
      leftOut += result.leftOut.size();
      failed = true;
    }
    // Gives the line PrintFile held back for an unreadable file; a null pointer means the job had
    // none.
    if (const FileOutcome* unreadable = result.Unreadable()) {
      err << DescribeUnreadable(unreadable->path, unreadable->result.reason) << "\n";
      failed = true;
    }
    for (const Failure& failure : ws.Failures) {
      err << DescribeFailure(failure) << "\n";
      // A refusal makes the run fail but is kept out of the summary's count of write failures.
      if (!IsRefusal(failure.kind)) ++writeFailures;
      failed = true;
    }
    // Warnings tell of files that were converted, or refused for a reason
    // of their own: the status comes from the files.
    for (const Warning& warning : ws.Warnings) err << DescribeWarning(warning) << "\n";
    // Every file asked for, one of a folder too, must have been converted;
    // a name given with --all only points at its folder.
    for (const FileOutcome& file : result.files) {
      if (file.result.status != OpenStatus::Converted) failed = true;
    }
    // A job for a single file that brought back no outcome gives the loop above nothing to test,
    // and without this line could end with 0.
    if (!job.wholeFolder && result.files.empty()) failed = true;
  }

  std::string summary =
      "Convertidos " + std::to_string(converted) + " de " + Plural(planned, "fichero", "ficheros");
  // With 10 planned, 8 handed and 7 converted the line reads "Convertidos 7 de 10 ficheros; 2 sin
  // abrir; 1 sin convertir". The counts are unsigned, so each difference is taken only after its
  // comparison.
  if (handed < planned) summary += "; " + std::to_string(planned - handed) + " sin abrir";
  if (handed > converted) summary += "; " + std::to_string(handed - converted) + " sin convertir";
  if (leftOut > 0) summary += "; " + std::to_string(leftOut) + " fuera del límite de 500";
  if (writeFailures > 0) {
    summary += "; " + Plural(writeFailures, "fallo al escribir", "fallos al escribir");
  }
  out << summary << ".\n";
  return failed ? 1 : 0;
}

}  // namespace vialtrex
