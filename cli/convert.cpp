#include "cli/convert.h"

#include <optional>

#include "conversion/commands.h"
#include "conversion/messages.h"
#include "core/paths.h"

namespace vialtrex {

namespace {

constexpr const char* kUsage =
    "Uso: vialtrex-convert [--route|--waypoint] [--all] FICHERO...\n"
    "\n"
    "Convierte ficheros de ruta (.rte) y de waypoint (.wpt) de OziExplorer a CompeGPS\n"
    "y viceversa. Copia cada original en la carpeta Ozi o Compe que tiene al lado y\n"
    "escribe allí los ficheros convertidos.\n"
    "\n"
    "  --route     trata cada FICHERO como fichero de ruta (por omisión, si acaba en .rte)\n"
    "  --waypoint  trata cada FICHERO como fichero de waypoint (por omisión, si acaba en .wpt)\n"
    "  --all       convierte todos los ficheros de la misma extensión de la carpeta de\n"
    "              FICHERO (hasta 500); FICHERO no tiene por qué existir\n"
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
    } else {
      err << "vialtrex-convert: " << file
          << ": no acaba en .rte ni en .wpt; indique --route o --waypoint\n";
      return 2;
    }
  }

  Workspace ws(fs);
  InitTables(ws);
  PrintingObserver printer(out, err);
  bool failed = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Made absolute as given, without resolving "." or "..": the folder and
    // the name are then cut from it as from a chosen path.
    std::string path = files[i];
    if (NeedsCurrentFolder(path)) path = fs.CurrentFolder() + path;

    const CommandResult result = RunOpenCommand(ws, families[i], path, all, &printer);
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
