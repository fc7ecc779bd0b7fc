/*
 * Turns the outcome of a conversion command into the Spanish text of the status line and its hint,
 * and finds the folder to open afterwards. StatusText and StatusDetails each make one pass over
 * the report with TallyOf, and the sentence builders then read the totals from that Tally.
 * StatusText chooses between OneFile and ManyFiles for the main sentence and appends what was
 * passed over, unreadable or failed. OutputFolder works from the report alone. Nothing is kept
 * between calls, so the functions can be called in any order.
 */
#include "ui/status_line.h"

#include <QStringList>
#include <algorithm>

#include "conversion/messages.h"
#include "core/paths.h"
#include "core/track.h"
#include "ui/host_path.h"

namespace vialtrex::ui {

namespace {

// Past this many, the hint names no more of the files passed over.
constexpr int kNamesInDetails = 20;
// The files a batch left out past its 500 that the status line names.
constexpr std::size_t kLeftOutNamed = 3;

QString Quoted(const QString& text) { return QStringLiteral("«%1»").arg(text); }

// The singular is used for exactly 1, so zero reads "0 puntos". The words go through fromUtf8 and
// may carry accents.
QString Count(std::size_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Three items a, b, c give "a, b y c", and two give "a y b". A single item comes back as it is,
// and an empty list gives an empty string.
QString JoinedWithY(const QStringList& items) {
  if (items.size() < 2) return items.join(QString());
  return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") +
         items.last();
}

// The empty check guards text[0]. A first character without an upper case, such as a digit, stays
// as it is.
QString Capitalised(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

bool IsRoute(Format format) { return format == Format::OziRoute || format == Format::CompeRoute; }
bool IsTrack(Format format) { return format == Format::OziTrack || format == Format::CompeTrack; }
bool IsMap(Format format) { return format == Format::OziMap || format == Format::CompeMap; }
// TallyOf counts any format that is neither a document's nor named here as CompeGPS, and
// OutputFolder also relies on this test. A new OziExplorer format has to be added here too.
bool IsOzi(Format format) {
  return format == Format::OziRoute || format == Format::OziWaypoints ||
         format == Format::OziTrack || format == Format::OziMap;
}

// Judged by the ending of the shown name, whatever its case, so "RUTA.GPX" counts as well.
bool EndsWithGpx(const std::string& path) {
  return ShownName(path).endsWith(QStringLiteral(".gpx"), Qt::CaseInsensitive);
}

// The folder a path lies in, without its final separator.
std::string FolderOf(const std::string& path) {
  std::string folder = SplitPath(path).folder;
  // A folder of one character, such as the root "/", is kept whole, since dropping it would leave
  // an empty path.
  if (folder.size() > 1) folder.pop_back();
  return folder;
}

// Totals over all the files of one report, filled by TallyOf and only read afterwards. It holds a
// pointer into the report, so it must not outlive it.
struct Tally {
  std::size_t converted = 0;
  std::size_t ozi = 0;
  std::size_t compe = 0;
  std::size_t gpxFiles = 0;  // converted GPX files; KML and KMZ ones below
  std::size_t kmlFiles = 0;
  std::vector<std::string> copiesReplaced;
  std::vector<std::string> leftFromEarlier;
  bool anyRouteFile = false;
  bool anyPointFile = false;  // a route or waypoint file
  // These two leave out GPX and KML inputs, whose counts go to the gpx fields below.
  long long routes = 0;
  long long points = 0;
  std::size_t maps = 0;  // calibrated maps converted
  // What GPX inputs held besides their tracks.
  bool anyGpx = false;
  std::size_t gpxWaypoints = 0;
  long long gpxRoutes = 0;
  long long gpxRoutePoints = 0;
  TrackCounts tracks;
  std::size_t written = 0;
  std::vector<std::string> gpxWritten;  // the GPX files among the outputs
  // Names without repeats: a batch that wrote to /a/Ozi and /b/Ozi has "Ozi" here once, but two
  // entries in folders.
  QStringList subfolders;               // the names of the folders written, e.g. Ozi, Compe
  std::vector<std::string> folders;     // the same, whole
  std::size_t unrecognised = 0;
  std::size_t tooShort = 0;
  std::size_t notAFile = 0;
  std::size_t refused = 0;      // for their datum
  std::size_t refusedGpx = 0;   // hostile, unreadable or empty GPX
  std::size_t refusedKml = 0;   // the same, of KML or KMZ
  std::size_t refusedMaps = 0;  // in a projection the other program has not
  // Points into report.files; null when every file could be read. With several unreadable files
  // the last one stays.
  const FileOutcome* unreadable = nullptr;
};

QString KindOf(const std::string& path) { return QString::fromStdString(DocumentKind(path)); }

// Each file adds to one status counter at most, then its formats, counts and outputs are added
// whatever its status. The order of the files is kept in the lists.
Tally TallyOf(const CommandReport& report) {
  Tally tally;
  for (const FileOutcome& file : report.files) {
    const OpenResult& result = file.result;
    switch (result.status) {
      case OpenStatus::NotAFile:
        ++tally.notAFile;
        break;
      case OpenStatus::Unreadable:
        tally.unreadable = &file;
        break;
      case OpenStatus::TooShort:
        ++tally.tooShort;
        break;
      case OpenStatus::Unrecognised:
        ++tally.unrecognised;
        break;
      case OpenStatus::Refused:
        // The conditional yields the counter itself, which is then incremented. Maps are told
        // apart first, then whatever is not of the Gpx family counts as refused for its datum.
        // Within that family DocumentKind separates KML from GPX.
        ++(result.family == Family::Map       ? tally.refusedMaps
           : result.family != Family::Gpx     ? tally.refused
           : DocumentKind(file.path) == "KML" ? tally.refusedKml
                                              : tally.refusedGpx);
        break;
      case OpenStatus::Converted:
        ++tally.converted;
        break;
    }
    // Flags for this file alone, so that one recognised as both OziRoute and OziWaypoints adds 1
    // to tally.ozi, not 2.
    bool ozi = false;
    bool compe = false;
    bool gpx = false;
    bool kml = false;
    for (const Format format : result.recognised) {
      // Any document format other than Gpx counts as KML. The continue keeps documents out of the
      // OziExplorer and CompeGPS counts and out of the route and point flags.
      if (IsDocumentFormat(format)) {
        (format == Format::Gpx ? gpx : kml) = true;
        continue;
      }
      (IsOzi(format) ? ozi : compe) = true;
      // A map must not reach the flags below: it would set anyPointFile, and ContentsText would
      // then report points for it.
      if (IsMap(format)) {
        ++tally.maps;
        continue;
      }
      if (IsRoute(format)) tally.anyRouteFile = true;
      // Documents and maps have already been skipped, so what is not a track here is a route or
      // waypoint file.
      if (!IsTrack(format)) tally.anyPointFile = true;
    }
    tally.tracks += result.tracks;
    tally.ozi += ozi ? 1 : 0;
    tally.compe += compe ? 1 : 0;
    tally.gpxFiles += gpx ? 1 : 0;
    tally.kmlFiles += kml ? 1 : 0;
    if (gpx || kml) {
      // Its point table holds the waypoints, then the routes' points.
      tally.anyGpx = true;
      tally.gpxWaypoints += result.waypoints;
      tally.gpxRoutes += result.routes;
      // With 12 points in the table and 5 waypoints, 7 are route points. The cast keeps the
      // subtraction signed.
      tally.gpxRoutePoints += result.points - static_cast<long long>(result.waypoints);
    } else {
      tally.routes += result.routes;
      tally.points += result.points;
    }
    tally.written += result.written.size();
    tally.copiesReplaced.insert(tally.copiesReplaced.end(), result.copiesReplaced.begin(),
                                result.copiesReplaced.end());
    tally.leftFromEarlier.insert(tally.leftFromEarlier.end(), result.leftFromEarlier.begin(),
                                 result.leftFromEarlier.end());
    for (const std::string& written : result.written) {
      // Collected before the folder check, whose continue skips the rest of the loop body for a
      // folder already seen.
      if (EndsWithGpx(written)) tally.gpxWritten.push_back(written);
      const std::string folder = FolderOf(written);
      if (std::find(tally.folders.begin(), tally.folders.end(), folder) != tally.folders.end()) {
        continue;
      }
      tally.folders.push_back(folder);
      // Different folders can share a name, so the name needs its own check for repeats.
      const QString name = ShownName(folder);
      if (!tally.subfolders.contains(name)) tally.subfolders.append(name);
    }
  }
  return tally;
}

// Three files in two folders, one of them a GPX, give "3 ficheros escritos en Ozi y Compe, entre
// ellos el GPX «a.gpx»." Several GPX files are counted instead of named. The text ends with its
// own full stop, so callers add none.
QString WrittenText(const Tally& tally) {
  if (tally.written == 0) return QStringLiteral("No se ha escrito ningún fichero.");
  QString text = QStringLiteral("%1 en %2")
                     .arg(Count(tally.written, "fichero escrito", "ficheros escritos"),
                          JoinedWithY(tally.subfolders));
  if (tally.gpxWritten.size() == 1) {
    text +=
        QStringLiteral(", entre ellos el GPX %1").arg(Quoted(ShownName(tally.gpxWritten.front())));
  } else if (tally.gpxWritten.size() > 1) {
    text += QStringLiteral(", entre ellos %1 GPX").arg(tally.gpxWritten.size());
  }
  return text + QLatin1Char('.');
}

// Without tracks, only "0 tracks" is said, leaving out the segments and points.
QString TracksText(const TrackCounts& tracks) {
  if (tracks.tracks == 0) return Count(0, "track", "tracks");
  return QStringLiteral("%1 con %2 y %3")
      .arg(Count(tracks.tracks, "track", "tracks"), Count(tracks.segments, "segmento", "segmentos"),
           Count(tracks.points, "punto", "puntos"));
}

// Builds up to three parts, separated by semicolons: route and waypoint files, then tracks or the
// contents of GPX and KML inputs, then maps. The result is never empty, because with nothing else
// to tell it says "0 tracks"; callers put it straight after a colon.
QString ContentsText(const Tally& tally) {
  QStringList parts;
  if (tally.anyPointFile) {
    QStringList counts;
    // Routes are mentioned once a route file was seen, even if their number is 0. Waypoint files
    // alone give just the points.
    if (tally.anyRouteFile) counts.append(Count(std::size_t(tally.routes), "ruta", "rutas"));
    counts.append(Count(std::size_t(tally.points), "punto", "puntos"));
    parts.append(JoinedWithY(counts));
  }
  // A GPX input's three kinds, each counted even when it holds none.
  if (tally.anyGpx) {
    QString routes = Count(std::size_t(tally.gpxRoutes), "ruta", "rutas");
    if (tally.gpxRoutes > 0) {
      routes +=
          QStringLiteral(" con ") + Count(std::size_t(tally.gpxRoutePoints), "punto", "puntos");
    }
    // Reads like "3 waypoints, 1 ruta con 8 puntos y 2 tracks con 3 segmentos y 400 puntos". The
    // tracks are those of the whole report, track files included, so the branch below must not run
    // as well or they would appear twice.
    parts.append(JoinedWithY(
        {Count(tally.gpxWaypoints, "waypoint", "waypoints"), routes, TracksText(tally.tracks)}));
  } else if (tally.tracks.tracks > 0 || (!tally.anyPointFile && tally.maps == 0)) {
    parts.append(QStringLiteral("%1 con %2 y %3")
                     .arg(Count(tally.tracks.tracks, "track", "tracks"),
                          Count(tally.tracks.segments, "segmento", "segmentos"),
                          Count(tally.tracks.points, "punto", "puntos")));
  }
  if (tally.maps > 0) parts.append(Count(tally.maps, "mapa calibrado", "mapas calibrados"));
  return parts.join(QStringLiteral("; "));
}

// What the conversion found of earlier ones: copies of the source brought
// up to date, and route outputs the source no longer has.
QString EarlierText(const Tally& tally) {
  // Each sentence starts with a space because callers append the result to a finished one. With
  // nothing to tell, the result is empty and leaves no stray space.
  QString text;
  if (!tally.copiesReplaced.empty()) {
    text += tally.copiesReplaced.size() == 1
                ? QString::fromUtf8(" La copia %1 se ha puesto al día con el original.")
                      .arg(Quoted(ShownName(tally.copiesReplaced.front())))
                : QString::fromUtf8(" %1 copias se han puesto al día con sus originales.")
                      .arg(tally.copiesReplaced.size());
  }
  if (!tally.leftFromEarlier.empty()) {
    QStringList names;
    for (const std::string& path : tally.leftFromEarlier) {
      // The folder's name goes before the file's, as in «Ozi/ruta.rte», since outputs in different
      // folders can share a name.
      names.append(Quoted(ShownName(FolderOf(path)) + QLatin1Char('/') + ShownName(path)));
    }
    text += QString::fromUtf8(
                " %1 de una conversión anterior (rutas que el original ya no "
                "tiene): %2.")
                .arg(Capitalised(Count(tally.leftFromEarlier.size(), "queda", "quedan")),
                     JoinedWithY(names));
  }
  return text;
}

// Gives the whole message for a command on a single file, so the tally holds that file's counts
// alone. A file that was not converted returns early with its reason; only Converted leaves the
// switch and goes on to list formats, contents and outputs.
QString OneFile(const FileOutcome& file, const Tally& tally) {
  const QString name = Quoted(ShownName(file.path));
  // A reason from DescribeNotRecognised takes precedence over the general sentence for the status.
  if (const std::string why = DescribeNotRecognised(file.result); !why.empty()) {
    // Both values go in one arg call, which fills the markers in a single pass. With chained
    // calls, a file name containing "%2" would have part of itself replaced.
    return QString::fromUtf8("%1 %2: no se ha convertido nada.")
        .arg(name, QString::fromUtf8(why.c_str()));
  }
  switch (file.result.status) {
    case OpenStatus::NotAFile:
      return QStringLiteral("%1 no existe o no es un fichero: no se ha convertido nada.").arg(name);
    case OpenStatus::Unreadable:
      return QStringLiteral("No se pudo leer %1: no se ha convertido nada.").arg(name);
    case OpenStatus::TooShort:
      return QString::fromUtf8(
                 "%1 tiene menos de dos líneas: no es de OziExplorer ni de CompeGPS; "
                 "no se ha convertido nada.")
          .arg(name);
    case OpenStatus::Unrecognised:
      // The Gpx family also covers KML inputs, so KindOf supplies the word for the document.
      if (file.result.family == Family::Gpx) {
        return QStringLiteral("%1 no es un %2: no se ha convertido nada.")
            .arg(name, KindOf(file.path));
      }
      return QStringLiteral("%1 no es de OziExplorer ni de CompeGPS: no se ha convertido nada.")
          .arg(name);
    case OpenStatus::Refused:
      if (file.result.family == Family::Gpx) {
        return QString::fromUtf8(
                   "%1 es un %2 que no se puede convertir: no se ha convertido "
                   "nada (véase el aviso).")
            .arg(name, KindOf(file.path));
      }
      if (file.result.family == Family::Map) {
        return QString::fromUtf8(
                   "%1 es un mapa calibrado que no se puede convertir: no se ha convertido "
                   "nada (véase el aviso).")
            .arg(name);
      }
      return QString::fromUtf8(
                 "%1 está en un datum que no se puede convertir: no se ha convertido nada "
                 "(véase el aviso).")
          .arg(name);
    case OpenStatus::Converted:
      break;
  }
  QStringList formats;
  for (const Format format : file.result.recognised) {
    formats.append(QString::fromUtf8(DescribeFormat(format).c_str()));
  }
  return QStringLiteral("%1 %2: %3. %4")
             .arg(Capitalised(JoinedWithY(formats)), name, ContentsText(tally),
                  WrittenText(tally)) +
         EarlierText(tally);
}

// Lists the kinds of files not converted, leaving out those with a count of zero. Unreadable files
// are not among them: StatusText names one separately for a batch. The leading space joins the
// sentence to the one before.
QString PassedOver(const Tally& tally) {
  QStringList kinds;
  if (tally.unrecognised > 0) {
    kinds.append(Count(tally.unrecognised, "no reconocido", "no reconocidos"));
  }
  if (tally.tooShort > 0)
    kinds.append(Count(tally.tooShort, "demasiado corto", "demasiado cortos"));
  if (tally.refused > 0)
    kinds.append(Count(tally.refused, "rechazado por su datum", "rechazados por su datum"));
  if (tally.refusedGpx > 0)
    kinds.append(Count(tally.refusedGpx, "GPX rechazado", "GPX rechazados"));
  if (tally.refusedKml > 0)
    kinds.append(Count(tally.refusedKml, "KML rechazado", "KML rechazados"));
  if (tally.refusedMaps > 0)
    kinds.append(Count(tally.refusedMaps, "mapa rechazado", "mapas rechazados"));
  if (tally.notAFile > 0) {
    kinds.append(Count(tally.notAFile, "que no es un fichero", "que no son ficheros"));
  }
  if (kinds.isEmpty()) return {};
  return QStringLiteral(" Sin convertir: %1.").arg(JoinedWithY(kinds));
}

QString LeftOutText(const CommandReport& report) {
  if (report.leftOut.empty()) return {};
  QStringList names;
  // With 8 files left out, three are named and the rest become "5 más". With three or fewer, each
  // is named and nothing is added.
  const std::size_t shown = std::min(kLeftOutNamed, report.leftOut.size());
  for (std::size_t i = 0; i < shown; ++i) names.append(Quoted(ShownName(report.leftOut[i])));
  if (shown < report.leftOut.size()) {
    names.append(QString::fromUtf8("%1 más").arg(report.leftOut.size() - shown));
  }
  return QString::fromUtf8(" %1 por encima del límite de 500 por carpeta: %2.")
      .arg(Capitalised(
               Count(report.leftOut.size(), "fichero sin convertir", "ficheros sin convertir")),
           JoinedWithY(names));
}

// Gives the message for batches, cancelled commands and any number of files other than one. The
// main sentence comes first, then what was found of earlier conversions, the files not converted
// and those over the limit; each of these brings its own leading space or is empty.
QString ManyFiles(const CommandReport& report, const Tally& tally) {
  if (report.files.empty() && !report.cancelled) {
    QStringList folders;
    for (const std::string& folder : report.emptyFolders) folders.append(Quoted(ShownPath(folder)));
    return QStringLiteral("No hay ficheros que convertir en %1.").arg(JoinedWithY(folders));
  }
  QString text;
  if (report.cancelled) {
    // Taking the larger number keeps the unsigned subtraction below from wrapping round. With 10
    // planned, 4 handled and 3 of those converted, the text says "convertidos 3 de 10; quedan 6
    // sin convertir": the 6 are files not reached, and the one that failed is told by PassedOver.
    const std::size_t planned = std::max(report.planned, report.files.size());
    text = QStringLiteral("Cancelado: convertidos %1 de %2; quedan %3 sin convertir")
               .arg(tally.converted)
               .arg(planned)
               .arg(planned - report.files.size());
  } else {
    text = QStringLiteral("Convertidos %1 de %2")
               .arg(tally.converted)
               .arg(Count(report.files.size(), "fichero", "ficheros"));
  }
  // A file with formats of both programs counts under each, so these numbers can add up to more
  // than the files converted.
  QStringList makers;
  if (tally.ozi > 0) makers.append(QStringLiteral("%1 de OziExplorer").arg(tally.ozi));
  if (tally.compe > 0) makers.append(QStringLiteral("%1 de CompeGPS").arg(tally.compe));
  if (tally.gpxFiles > 0) makers.append(QStringLiteral("%1 GPX").arg(tally.gpxFiles));
  if (tally.kmlFiles > 0) makers.append(QStringLiteral("%1 KML").arg(tally.kmlFiles));
  if (!makers.isEmpty()) text += QStringLiteral(" (%1)").arg(JoinedWithY(makers));
  if (tally.converted > 0) {
    // WrittenText ends the sentence itself; the other branch has to add the full stop.
    text += QStringLiteral(": %1. %2").arg(ContentsText(tally), WrittenText(tally));
  } else {
    text += QLatin1Char('.');
  }
  return text + EarlierText(tally) + PassedOver(tally) + LeftOutText(report);
}

}  // namespace

// Picks the main sentence, then appends the files passed over, the unreadable file that stopped a
// batch and the number of write failures, each only when there is something to say.
QString StatusText(const CommandReport& report) {
  if (report.nothingChosen) return QString::fromUtf8("No se ha elegido ningún fichero.");
  const Tally tally = TallyOf(report);
  QString text;
  // With neither files nor empty folders, ManyFiles would have no folder to name, so this case has
  // its own sentence. The files passed over are named below.
  if (report.files.empty() && report.emptyFolders.empty() && !report.passedOver.empty()) {
    text = QString::fromUtf8("Ningún fichero que convertir.");
  } else {
    // A folder with just one file is still a batch and goes to ManyFiles, which gives totals
    // instead of the file's own reason.
    text = !report.batch && !report.cancelled && report.files.size() == 1
               ? OneFile(report.files.front(), tally)
               : ManyFiles(report, tally);
  }
  if (!report.passedOver.empty()) {
    QStringList names;
    for (const std::string& path : report.passedOver) names.append(Quoted(ShownName(path)));
    text += QString::fromUtf8(" Pasados por alto, por no ser ficheros de GPS: %1.")
                .arg(JoinedWithY(names));
  }
  // Outside a batch, OneFile already says that its file could not be read.
  if (tally.unreadable != nullptr && report.batch) {
    text += QStringLiteral(" Detenido: no se pudo leer %1.")
                .arg(Quoted(ShownName(tally.unreadable->path)));
  }
  if (report.failures > 0) {
    text += QStringLiteral(" %1 al escribir (véase el aviso).")
                .arg(Capitalised(Count(report.failures, "fallo", "fallos")));
  }
  return text;
}

// Builds up to two sections, one line per entry: the folders written, with their whole paths, and
// the files not converted, each with a short reason. The result is empty when both are.
QString StatusDetails(const CommandReport& report) {
  const Tally tally = TallyOf(report);
  QStringList lines;
  if (!tally.folders.empty()) {
    lines.append(QStringLiteral("Escritos en:"));
    for (const std::string& folder : tally.folders)
      lines.append(QStringLiteral("  ") + ShownPath(folder));
  }
  QStringList passed;
  for (const FileOutcome& file : report.files) {
    const char* why = nullptr;
    switch (file.result.status) {
      case OpenStatus::NotAFile:
        why = "no existe o no es un fichero";
        break;
      case OpenStatus::Unreadable:
        why = "no se pudo leer";
        break;
      case OpenStatus::TooShort:
        why = "menos de dos líneas";
        break;
      case OpenStatus::Unrecognised:
        why = "no reconocido";
        break;
      case OpenStatus::Refused:
        why = file.result.family == Family::Gpx
                  ? (DocumentKind(file.path) == "KML" ? "KML que no se puede convertir"
                                                      : "GPX que no se puede convertir")
              : file.result.family == Family::Map ? "mapa calibrado que no se puede convertir"
                                                  : "en un datum que no se puede convertir";
        break;
      case OpenStatus::Converted:
        // Continues the loop over the files, not the switch, so a converted file gets no line and
        // why is set for all the others.
        continue;
    }
    // Has to live until the append below, because why may point into its characters.
    const std::string reason = DescribeNotRecognised(file.result);
    if (!reason.empty()) why = reason.c_str();
    passed.append(QStringLiteral("  %1: %2").arg(ShownName(file.path), QString::fromUtf8(why)));
  }
  if (!passed.isEmpty()) {
    lines.append(QStringLiteral("Sin convertir:"));
    lines.append(passed.mid(0, kNamesInDetails));
    // Of 25 files, 20 are listed and the last line says "… y 5 más".
    if (passed.size() > kNamesInDetails) {
      lines.append(QString::fromUtf8("  … y %1 más").arg(passed.size() - kNamesInDetails));
    }
  }
  return lines.join(QLatin1Char('\n'));
}

// Walks the files backwards and stops at the last one that wrote anything, so later files without
// outputs don't matter.
std::string OutputFolder(const CommandReport& report) {
  for (auto file = report.files.rbegin(); file != report.files.rend(); ++file) {
    const OpenResult& result = file->result;
    if (result.written.empty()) continue;
    // The files for the other program are what the user came for.
    const char* other =
        !result.recognised.empty() && IsOzi(result.recognised.back()) ? "Compe" : "Ozi";
    for (const std::string& written : result.written) {
      const std::string folder = FolderOf(written);
      // Compares the folder's own name, not its path: for an OziExplorer input with outputs in
      // /t/Ozi and /t/Compe, /t/Compe is returned.
      if (SplitPath(folder).name == other) return folder;
    }
    // No output lies in a folder of that name, so the folder of the last one written serves
    // instead.
    return FolderOf(result.written.back());
  }
  return {};
}

}  // namespace vialtrex::ui
