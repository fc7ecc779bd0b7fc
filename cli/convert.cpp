#include "cli/convert.h"

#include <optional>

#include "conversion/commands.h"
#include "conversion/figures.h"
#include "conversion/messages.h"
#include "core/paths.h"

namespace vialtrex {

namespace {

constexpr const char* kUsage =
    "Uso: vialtrex-convert [--route|--waypoint|--track] [--all] [--gpx] [--resumen] FICHERO...\n"
    "\n"
    "Convierte ficheros de ruta (.rte), de waypoint (.wpt) y de track (.plt, .trk) de\n"
    "OziExplorer a CompeGPS y viceversa, y ficheros GPX (.gpx) a los dos. Copia cada\n"
    "original en la carpeta Ozi, Compe o Gpx que tiene al lado y escribe allí los\n"
    "ficheros convertidos.\n"
    "\n"
    "  --route     trata cada FICHERO como fichero de ruta (por omisión, si acaba en .rte)\n"
    "  --waypoint  trata cada FICHERO como fichero de waypoint (por omisión, si acaba en .wpt)\n"
    "  --track     trata cada FICHERO como fichero de track (por omisión, si acaba en .plt\n"
    "              o en .trk): un track .plt da un .trk de CompeGPS y al revés\n"
    "              Un FICHERO que acaba en .gpx es GPX: sus waypoints, rutas y tracks\n"
    "              dan los .wpt, .rte, .plt y .trk de OziExplorer y de CompeGPS\n"
    "  --gpx       escribe además, en la carpeta Gpx, un GPX 1.1 con todo lo que\n"
    "              contiene cada FICHERO\n"
    "  --all       convierte todos los ficheros de la misma clase de la carpeta de\n"
    "              FICHERO (hasta 500); FICHERO no tiene por qué existir\n"
    "  --resumen   tras cada FICHERO, una tabla (columnas separadas por tabuladores) con\n"
    "              la distancia, la subida y la bajada, la altitud mínima y la máxima\n"
    "              de cada ruta y track, y la duración y el tiempo en movimiento de\n"
    "              cada track\n"
    "  --help      muestra esta ayuda\n"
    "\n"
    "Sale con 0 si todo se leyó y escribió, 1 si algún fichero no se pudo leer o\n"
    "convertir o alguna salida falló, y 2 si la orden está mal escrita. Los avisos\n"
    "(caracteres UTF-8 sin equivalente, puntos sin coordenadas legibles) van a la\n"
    "salida de errores y no cambian el código de salida.\n";

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

bool IsTrack(const OpenResult& result) {
  for (const Format format : result.recognised) {
    if (format == Format::OziTrack || format == Format::CompeTrack) return true;
  }
  return false;
}

bool IsGpx(const OpenResult& result) {
  return result.recognised.size() == 1 && result.recognised[0] == Format::Gpx;
}

// The figures of each file read, kept until the file's line is printed.
class SummaryObserver final : public CommandObserver {
 public:
  bool AfterFile(const Workspace& ws, const std::string& path, const OpenResult& result) override {
    if (result.status == OpenStatus::Converted)
      tables.emplace_back(path, SummaryTable(CollectLines(ws)));
    return true;
  }
  std::vector<std::pair<std::string, std::string>> tables;
};

class PrintingObserver final : public CommandObserver {
 public:
  PrintingObserver(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  bool AfterFile(const Workspace&, const std::string& path, const OpenResult& result) override {
    switch (result.status) {
      case OpenStatus::NotAFile:
        err_ << path << ": no existe o no es un fichero normal\n";
        break;
      case OpenStatus::Unreadable:
      case OpenStatus::Refused:
        break;  // reported once the command has ended
      case OpenStatus::TooShort:
        err_ << path << ": " << kNotOziNorCompe << "\n";
        break;
      case OpenStatus::Unrecognised:
        err_ << path << ": formato no reconocido; no se ha convertido\n";
        break;
      case OpenStatus::Converted: {
        out_ << path << ": ";
        for (std::size_t i = 0; i < result.recognised.size(); ++i) {
          out_ << (i ? " y " : "") << DescribeFormat(result.recognised[i]);
        }
        out_ << "; escritos:";
        if (result.written.empty()) out_ << " ninguno";
        for (const std::string& written : result.written) out_ << " " << written;
        if (IsGpx(result)) {
          out_ << "; " << DescribeGpxCounts(result);
        } else if (IsTrack(result)) {
          out_ << "; " << DescribeTrackCounts(result.tracks);
        }
        out_ << "\n";
        break;
      }
    }
    return true;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileSystem& fs) {
  std::optional<Family> forced;
  bool all = false;
  bool alsoGpx = false;
  bool summary = false;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      out << kUsage;
      return 0;
    } else if (!optionsEnded && arg == "--route") {
      forced = Family::Route;
    } else if (!optionsEnded && arg == "--waypoint") {
      forced = Family::Waypoint;
    } else if (!optionsEnded && arg == "--track") {
      forced = Family::Track;
    } else if (!optionsEnded && arg == "--gpx") {
      alsoGpx = true;
    } else if (!optionsEnded && arg == "--resumen") {
      summary = true;
    } else if (!optionsEnded && arg == "--all") {
      all = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      err << "vialtrex-convert: opción desconocida: " << arg << "\n\n" << kUsage;
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    err << "vialtrex-convert: falta el FICHERO\n\n" << kUsage;
    return 2;
  }

  std::vector<Family> families;
  for (const std::string& file : files) {
    if (forced) {
      families.push_back(*forced);
    } else if (EndsWithNoCase(file, ".rte")) {
      families.push_back(Family::Route);
    } else if (EndsWithNoCase(file, ".wpt")) {
      families.push_back(Family::Waypoint);
    } else if (EndsWithNoCase(file, ".plt") || EndsWithNoCase(file, ".trk")) {
      families.push_back(Family::Track);
    } else if (EndsWithNoCase(file, ".gpx")) {
      families.push_back(Family::Gpx);
    } else if (EndsWithNoCase(file, ".map") || EndsWithNoCase(file, ".imp")) {
      families.push_back(Family::Map);
    } else {
      err << "vialtrex-convert: " << file
          << ": no acaba en .rte, .wpt, .plt, .trk ni .gpx; indique --route, --waypoint o "
             "--track\n";
      return 2;
    }
  }

  Workspace ws(fs);
  InitTables(ws);
  ws.AlsoGpx = alsoGpx;
  PrintingObserver printer(out, err);
  bool failed = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Made absolute as given, without resolving "." or "..": the folder and
    // the name are then cut from it as from a chosen path.
    std::string path = files[i];
    if (NeedsCurrentFolder(path)) path = fs.CurrentFolder() + path;

    // Told once the command has ended: only then are its outputs in place.
    SummaryObserver summaries;
    const CommandResult result =
        RunOpenCommand(ws, families[i], path, all, summary ? &summaries : nullptr);
    std::size_t nextSummary = 0;
    for (const FileOutcome& file : result.files) {
      printer.AfterFile(ws, file.path, file.result);
      if (nextSummary < summaries.tables.size() &&
          summaries.tables[nextSummary].first == file.path) {
        out << summaries.tables[nextSummary++].second;
      }
    }
    if (result.listedNothing) {
      err << SplitPath(path).folder << ": no hay ficheros " << PatternOf(families[i]) << "\n";
      failed = true;
    }
    if (const FileOutcome* unreadable = result.Unreadable()) {
      err << DescribeUnreadable(unreadable->path, unreadable->result.reason) << "\n";
      failed = true;
    }
    for (const Failure& failure : ws.Failures) {
      err << DescribeFailure(failure) << "\n";
      failed = true;
    }
    // Warnings tell of files that were converted, or refused for a reason
    // of their own: the status comes from the files.
    for (const Warning& warning : ws.Warnings) err << DescribeWarning(warning) << "\n";
    for (const FileOutcome& file : result.files) {
      const bool named = file.path == path;
      const OpenStatus status = file.result.status;
      if (named && status != OpenStatus::Converted && !(all && status == OpenStatus::NotAFile)) {
        failed = true;
      }
    }
  }
  return failed ? 1 : 0;
}

}  // namespace vialtrex
