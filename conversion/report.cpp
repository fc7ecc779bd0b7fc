/*
 * Turns what a command did into Spanish text. CommandAccount::Add folds in one run at a time, and
 * DescribeCommand then renders the totals, a block for each file and the closing lists. Within a
 * block, ResultOf gives the one line that tells the file's fate, and AddFile puts its outputs,
 * failures and warnings below it. A refusal belongs in that one line, so IsRefusal and
 * IsRefusalWarning keep it out of the lists that follow.
 */
#include "conversion/report.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "conversion/messages.h"

namespace vialtrex {

namespace {

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// Only exactly 1 takes the singular: 1 gives "1 punto", 0 gives "0 puntos".
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool Has(const OpenResult& result, std::initializer_list<Format> formats) {
  return std::any_of(result.recognised.begin(), result.recognised.end(), [&](Format format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
  });
}

// Joins as Spanish does, with "y" before the last name only: three formats read "A, B y C", two
// read "A y B".
std::string FormatsOf(const OpenResult& result) {
  std::string text;
  for (std::size_t i = 0; i < result.recognised.size(); ++i) {
    if (i > 0) text += i + 1 == result.recognised.size() ? " y " : ", ";
    text += DescribeFormat(result.recognised[i]);
  }
  return text;
}

// What the readers read, in the words the status line counts with.
std::string ContentsOf(const OpenResult& result) {
  // The order of these tests decides the wording when several formats were recognised: one
  // document format is enough to use the GPX counts, and tracks go before maps, routes and
  // waypoints.
  if (std::any_of(result.recognised.begin(), result.recognised.end(), IsDocumentFormat)) {
    return DescribeGpxCounts(result);
  }
  if (Has(result, {Format::OziTrack, Format::CompeTrack}))
    return DescribeTrackCounts(result.tracks);
  // A map has no count to give; the empty text makes ResultOf leave out the parentheses.
  if (Has(result, {Format::OziMap, Format::CompeMap})) return {};
  // The counts are signed, so a negative one is raised to 0 before the cast, which would otherwise
  // turn -1 into an enormous number.
  const std::string points = Count(std::size_t(std::max(0, result.points)), "punto", "puntos");
  if (Has(result, {Format::OziRoute, Format::CompeRoute})) {
    return Count(std::size_t(std::max(0, result.routes)), "ruta", "rutas") + ", " + points;
  }
  return points;
}

// The warnings that say why a file was refused: told as its result, not
// again among its warnings.
bool IsRefusalWarning(Warning::Kind kind) {
  return kind == Warning::Kind::UnsupportedDatum || kind == Warning::Kind::MapRefused;
}

// Takes the first reason found, failures before warnings. Empty when neither list holds one, and
// ResultOf then says just "Rechazado.".
std::string RefusalReason(const FileOutcome& file) {
  for (const Failure& failure : file.failures) {
    switch (failure.kind) {
      case Failure::Kind::GpxRefused:
      case Failure::Kind::OutOfMemory:
        return failure.reason;
      case Failure::Kind::GpxEmpty:
        return "no tiene ningún waypoint, ruta ni track con puntos";
      default:
        break;
    }
  }
  for (const Warning& warning : file.warnings) {
    if (warning.kind == Warning::Kind::UnsupportedDatum) {
      return "sus coordenadas son UTM sobre el datum " + Quoted(warning.detail) +
             ", cuyo elipsoide no se conoce";
    }
    if (warning.kind == Warning::Kind::MapRefused) return warning.detail;
  }
  return {};
}

// Every failure that is not a refusal counts as a failed write, the same ones that AddFile lists
// under "Fallo".
bool WriteFailed(const FileOutcome& file) {
  return std::any_of(file.failures.begin(), file.failures.end(),
                     [](const Failure& failure) { return !IsRefusal(failure.kind); });
}

std::string ResultOf(const FileOutcome& file) {
  const OpenResult& result = file.result;
  // Empty when no particular cause can be told; the cases below then fall back on a general
  // sentence.
  const std::string notRecognised = DescribeNotRecognised(result);
  switch (result.status) {
    case OpenStatus::NotAFile:
      return "No convertido: no existe o no es un fichero.";
    case OpenStatus::Unreadable:
      return "No se pudo leer: " + result.reason + "; la orden se detuvo aquí.";
    case OpenStatus::TooShort:
      return "No reconocido: " +
             (notRecognised.empty() ? std::string("tiene menos de dos líneas") : notRecognised) +
             ".";
    case OpenStatus::Unrecognised:
      if (!notRecognised.empty()) return "No reconocido: " + notRecognised + ".";
      return result.family == Family::Gpx
                 ? "No reconocido: no es un " + DocumentKind(file.path) + "."
                 : "No reconocido: no es de OziExplorer ni de CompeGPS.";
    // The braces keep `reason` local to this case; without them the jump to the next label would
    // cross its initialisation and not compile.
    case OpenStatus::Refused: {
      const std::string reason = RefusalReason(file);
      return reason.empty() ? "Rechazado." : "Rechazado: " + reason + ".";
    }
    case OpenStatus::Converted:
      break;
  }
  // A file can be Converted although some output failed, so the opening words depend on its
  // failures as well as its status. A route file might read "Convertido: A (2 rutas, 15 puntos).".
  std::string text = WriteFailed(file) ? "Convertido, con fallos al escribir: " : "Convertido: ";
  text += FormatsOf(result);
  if (const std::string contents = ContentsOf(result); !contents.empty()) {
    text += " (" + contents + ")";
  }
  return text + ".";
}

void AddFile(std::string& text, const FileOutcome& file) {
  const OpenResult& result = file.result;
  text += file.path + "\n";
  text += "  " + ResultOf(file) + "\n";
  for (const std::string& written : result.written) text += "  Escrito: " + written + "\n";
  for (const std::string& copy : result.copiesReplaced) {
    text += "  Copia puesta al día con el original: " + copy + "\n";
  }
  for (const std::string& left : result.leftFromEarlier) {
    text +=
        "  Queda de una conversión anterior (una ruta que el original ya no tiene): " + left + "\n";
  }
  for (const Failure& failure : file.failures) {
    if (!IsRefusal(failure.kind)) text += "  Fallo: " + DescribeFailure(failure) + "\n";
  }
  for (const Warning& warning : file.warnings) {
    if (!IsRefusalWarning(warning.kind)) text += "  Aviso: " + DescribeWarning(warning) + "\n";
  }
}

// An empty list leaves no trace, not even its title. The line feed in front sets the section apart
// from the text above.
void AddList(std::string& text, const char* title, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  text += std::string("\n") + title + "\n";
  for (const std::string& line : lines) text += "  " + line + "\n";
}

std::string Summary(const CommandAccount& account) {
  std::size_t converted = 0, writeFailed = 0, refused = 0, unrecognised = 0, unreadable = 0,
              notAFile = 0, written = 0;
  for (const FileOutcome& file : account.files) {
    written += file.result.written.size();
    // Counted apart from the status, so one file can appear both among the converted and among
    // those with failed writes; the lines of the summary need not add up to the number of files.
    if (WriteFailed(file)) ++writeFailed;
    switch (file.result.status) {
      case OpenStatus::Converted:
        ++converted;
        break;
      case OpenStatus::Refused:
        ++refused;
        break;
      case OpenStatus::TooShort:
      case OpenStatus::Unrecognised:
        ++unrecognised;
        break;
      case OpenStatus::Unreadable:
        ++unreadable;
        break;
      case OpenStatus::NotAFile:
        ++notAFile;
        break;
    }
  }
  const std::size_t handed = account.files.size();
  // Never below the number handed over, so that `planned - handed` cannot wrap round below zero: 0
  // planned with 3 handed over counts as 3 planned and none left.
  const std::size_t planned = std::max(account.planned, handed);
  std::string text;
  // With 10 planned, 4 handed over and 3 of those converted, this says 3 of 10 and 6 left: the
  // fourth was tried, so it is not among those left.
  if (account.cancelled) {
    text = "Cancelado: convertidos " + std::to_string(converted) + " de " +
           std::to_string(planned) + "; quedan " + std::to_string(planned - handed) +
           " sin convertir.\n";
  } else if (handed == 0) {
    text = "Ningún fichero que convertir.\n";
  } else {
    text = "Convertidos " + std::to_string(converted) + " de " +
           Count(handed, "fichero", "ficheros") + ".\n";
  }
  // Leaves out zero counts, so a command without trouble gets a short summary.
  const auto line = [&](const char* title, std::size_t n) {
    if (n > 0) text += std::string(title) + ": " + std::to_string(n) + "\n";
  };
  line("Rechazados", refused);
  line("No reconocidos", unrecognised);
  line("No se pudieron leer", unreadable);
  line("No son ficheros", notAFile);
  line("Con fallos al escribir", writeFailed);
  // The 500 is written out here and in DescribeCommand; a change to kMaxFolderFiles does not reach
  // these texts.
  line("Sin convertir, por encima de los 500 de una carpeta", account.leftOut.size());
  line("Pasados por alto, por no ser ficheros de GPS", account.passedOver.size());
  line("Otros fallos", account.otherFailures.size());
  line("Ficheros escritos", written);
  return text;
}

}  // namespace

// Takes the run by value so that its file outcomes and left-out names can be moved instead of
// copied. Once one run was cancelled the whole account stays cancelled.
void CommandAccount::Add(CommandResult result, const std::string& folder) {
  cancelled = cancelled || result.cancelled;
  planned += result.planned;
  const auto listed = [&](const std::vector<std::string>& folders) {
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
  };
  // A folder is in at most one of the two lists, and finding files wins in either order of runs.
  // If the route run finds none and the waypoint run finds some, the folder enters emptyFolders
  // and is then erased from it; the other way round, the search of foldersWithFiles keeps it from
  // entering.
  if (result.listedNothing) {
    if (!listed(emptyFolders) && !listed(foldersWithFiles)) emptyFolders.push_back(folder);
  } else if (!listed(foldersWithFiles)) {
    foldersWithFiles.push_back(folder);
    std::erase(emptyFolders, folder);
  }
  for (FileOutcome& file : result.files) files.push_back(std::move(file));
  leftOut.insert(leftOut.end(), std::make_move_iterator(result.leftOut.begin()),
                 std::make_move_iterator(result.leftOut.end()));
  otherFailures.insert(otherFailures.end(), result.otherFailures.begin(),
                       result.otherFailures.end());
}

std::string DescribeCommand(const CommandAccount& account) {
  std::string text = Summary(account);
  for (const FileOutcome& file : account.files) {
    text += "\n";
    AddFile(text, file);
  }
  AddList(text, "Sin convertir, por encima de los 500 ficheros que se convierten de una vez:",
          account.leftOut);
  AddList(text, "Pasados por alto, por no ser ficheros de GPS:", account.passedOver);
  AddList(text, "Carpetas sin ficheros que convertir:", account.emptyFolders);
  // AddList takes plain lines, so the failures are put into words first.
  std::vector<std::string> others;
  for (const Failure& failure : account.otherFailures) others.push_back(DescribeFailure(failure));
  AddList(text, "Otros fallos:", others);
  return text;
}

}  // namespace vialtrex
