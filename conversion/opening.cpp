#include "conversion/opening.h"

#include <algorithm>
#include <new>

#include "conversion/messages.h"
#include "core/output.h"
#include "core/output_names.h"
#include "core/paths.h"
#include "core/speed/large_pages.h"
#include "core/text.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/ozi_track.h"
#include "formats/utf8_input.h"

namespace vialtrex {

namespace {

// Into `lines`, whose room is kept from one file to the next.
void SplitLinesInto(std::string_view content, std::vector<std::string_view>& lines) {
  // The first NUL ends the content: "a" LF NUL "b" is the single line "a".
  content = content.substr(0, content.find('\0'));
  const std::size_t size = content.size();
  lines.clear();
  // Room for lines of 32 bytes on average: real files need no regrowth,
  // and what is not filled is never touched.
  if (lines.capacity() < size / 32 + 1) {
    std::vector<std::string_view>().swap(lines);
    lines.reserve(size / 32 + 1);
    PreferLargePages(lines.data(), lines.capacity() * sizeof(std::string_view));
  }
  // The next LF and the next CR at or after the line's start, each looked
  // for again only once passed, so that a file with only one kind of line
  // end is still read in one pass.
  std::size_t lf = content.find('\n');
  std::size_t cr = content.find('\r');
  std::size_t pos = 0;
  while (pos < size) {
    if (lf < pos) lf = content.find('\n', pos);
    if (cr < pos) cr = content.find('\r', pos);
    const std::size_t end = std::min({lf, cr, size});
    lines.push_back(content.substr(pos, end - pos));
    pos = end;
    if (pos < size && content[pos] == '\r') ++pos;
    if (pos < size && content[pos] == '\n') ++pos;
  }
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  SplitLinesInto(content, lines);
  return lines;
}

void LoadContent(Workspace& ws, std::string content) {
  ws.FileLines.clear();
  ws.FileContent = std::move(content);
  SplitLinesInto(ws.FileContent, ws.FileLines);
}

namespace {

// Whether the file at `path` holds exactly `bytes`.
bool HoldsBytes(Workspace& ws, const std::string& path, std::string_view bytes) {
  std::string held;
  return ws.fs.ReadFile(path, held, bytes.size()) && held == bytes;
}

// Puts the source's bytes into its format's subfolder. A copy already
// there stays untouched when it holds the same bytes; one that does not is
// replaced like any output, whole or not at all, as an old copy beside
// fresh conversions of the new source would be taken for their source.
// Like a copy made by hand, it is readable by no one who cannot read the
// source.
void CopySource(Workspace& ws, std::string_view subfolder, const std::string& path,
                const PathParts& source, std::string_view bytes, OpenResult& result) {
  const std::string folder = PrepareSubfolder(ws, source, subfolder);
  // Named like any output: an output of another input of this command
  // that took the name keeps it.
  const std::size_t stem = source.name.size() < 4 ? source.name.size() : source.name.size() - 4;
  const std::string target =
      ClaimOutputName(ws, source, folder, source.name.substr(0, stem), source.name.substr(stem));
  if (target.empty()) return;
  OutputBatch& batch = *ws.Batch;
  OutputRequest request{target, false, Failure::Kind::CopySource, path};
  if (!batch.Check(request)) return;
  // Made by this command already: the same source given twice.
  if (batch.Holds(request.path)) return;
  const EntryKind existing = ws.fs.Kind(request.path);
  if (existing != EntryKind::Missing &&
      (existing != EntryKind::RegularFile || HoldsBytes(ws, request.path, bytes))) {
    batch.LeaveAsItIs(request.path);
    return;
  }
  request.replace = existing == EntryKind::RegularFile;
  if (batch.Add(request, [&](OutputStream& out) { return out.Write(bytes); }) && request.replace) {
    result.copiesReplaced.push_back(request.path);
  }
}

// Whether a file of the source's base name (in any case) and another
// extension stands beside it (Viaje.rte beside Viaje.gpx): its routes take
// the same names.
bool HasNamesake(Workspace& ws, const PathParts& source) {
  const std::size_t stem = source.name.size() - 4;
  std::vector<std::string> names;
  if (!ws.fs.ListNames(source.folder, names)) return true;
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return name.size() == source.name.size() && name != source.name && name[stem] == '.' &&
           EqualNoCase(std::string_view(name).substr(0, stem),
                       std::string_view(source.name).substr(0, stem));
  });
}

// Route files in the Ozi and Compe folders named as this source's routes
// are (base + "_R" + number + ".rte") that this conversion did not write:
// routes the source held when it was converted before. They are told, not
// deleted: the user may still want them. Beside a file of the same base
// name they may as well be that file's routes, and are not told.
std::vector<std::string> RoutesLeftFromEarlier(Workspace& ws, const PathParts& source,
                                               const std::vector<std::string>& written) {
  std::vector<std::string> left;
  if (source.name.size() < 4) return left;
  const std::string prefix = source.name.substr(0, source.name.size() - 4) + "_R";
  int namesake = -1;  // not looked for yet
  // A file of ten thousand routes has ten thousand outputs to look up.
  std::vector<std::string_view> fresh(written.begin(), written.end());
  std::sort(fresh.begin(), fresh.end());
  for (const char* subfolder : {"Ozi", "Compe"}) {
    const std::string folder = source.folder + subfolder + kSeparator;
    std::vector<std::string> names;
    if (ws.fs.Kind(folder) != EntryKind::Folder || !ws.fs.ListNames(folder, names)) continue;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
          !name.ends_with(".rte")) {
        continue;
      }
      // "A_R1_R2.rte" is a route of the source "A_R1.rte"; a name that is
      // itself a source beside this one is that source's copy.
      const std::string_view number =
          std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
      if (number.find("_R") != std::string_view::npos) continue;
      const std::string path = folder + name;
      if (std::binary_search(fresh.begin(), fresh.end(), std::string_view(path))) continue;
      // Written moments ago for an input of the same base name.
      if (TakenByAnotherInput(ws, source, path)) continue;
      if (ws.fs.Kind(source.folder + name) != EntryKind::Missing) continue;
      if (ws.fs.Kind(path) != EntryKind::RegularFile) continue;
      if (namesake < 0) namesake = HasNamesake(ws, source) ? 1 : 0;
      if (namesake == 0) left.push_back(path);
    }
  }
  return left;
}

// A NUL or another control byte that no text file holds, among the first
// bytes: what a picture, an archive or a program starts with.
bool LooksBinary(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 512);
  return std::any_of(head.begin(), head.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != 0x0C &&
           byte != 0x1A;
  });
}

// The waypoints lead the point table of a GPX input.
void CountGpxTables(const Workspace& ws, OpenResult& result) {
  if (!ws.Points.IsEmpty()) {
    for (int row = 1; row < ws.Points.RowCount() && Trim(ws.Points.Cell(1, row)) == "W"; ++row) {
      ++result.waypoints;
    }
  }
}

// The conversion holds the file, its lines (up to half its size again) and
// the tables built from them: about three times the file, and a few
// megabytes of its own. A file that cannot fit is refused before it is read.
constexpr std::uint64_t kBytesHeldPerFileByte = 3;
constexpr std::uint64_t kOwnMemory = 30u << 20;

std::uint64_t LargestInput(FileSystem& fs) {
  const std::uint64_t usable = fs.UsableMemory();
  return usable > kOwnMemory ? (usable - kOwnMemory) / kBytesHeldPerFileByte : 0;
}

// Loads the file into the workspace. A UTF-8 file read by lines is loaded
// in its Windows-1252 form, as the readers and writers know no other, and
// `original` keeps the file's own bytes for its copy; XML names its own
// encoding, which the XML parser reads. False, with the reason in
// `result`, when the file cannot be read or held.
bool Load(Workspace& ws, const std::string& path, bool byLines, OpenResult& result,
          std::string& original, Utf8Decoding& utf8) {
  // The previous file's buffer takes this one's bytes: in a batch of
  // hundreds of files, fresh memory for each costs more than reading it.
  ws.FileLines.clear();
  std::string content = std::move(ws.FileContent);
  ws.FileContent.clear();
  content.clear();
  const std::uint64_t limit = LargestInput(ws.fs);
  IoResult read = ws.fs.ReadFile(path, content, limit);
  if (read) {
    // Within the limit, memory can still run short: the decoded text and
    // the lines need room too.
    const std::uint64_t size = content.size();
    try {
      std::string decoded;
      if (byLines) utf8 = DecodeUtf8Input(content, decoded);
      if (utf8.utf8) {
        original = std::move(content);
        content = std::move(decoded);
      }
      if (byLines) {
        LoadContent(ws, std::move(content));
      } else {
        // The XML parser reads the bytes as they are: a list of their
        // lines would cost about half their size again, for nothing.
        ws.FileContent = std::move(content);
      }
      return true;
    } catch (const std::bad_alloc&) {
      read = IoResult::TooLarge(size);
      std::vector<std::string_view>().swap(ws.FileLines);
      std::string().swap(ws.FileContent);
      std::string().swap(original);
    }
  }
  result.status = OpenStatus::Unreadable;
  result.reason = read.refusedSize > 0 ? DescribeTooLarge(read.refusedSize, limit) : read.reason;
  return false;
}

// The first two lines as each format's test reads them: as they are, and,
// for the CompeGPS formats, the first two that are not blank.
struct FirstLines {
  const std::string& first;
  const std::string& second;
  const std::string& firstFilled;
  const std::string& secondFilled;
};

// Copies the source and runs every row of `family` that recognises it.
void ConvertRows(Workspace& ws, Family family, const std::string& path, const PathParts& source,
                 std::string_view sourceBytes, const FirstLines& lines, OpenResult& result,
                 std::size_t& unreadablePoints) {
  for (const FormatRow& row : ConversionTable()) {
    if (row.family != family) continue;
    if (row.readWhole != nullptr) {
      // Nothing is copied or written for a file refused while it was read.
      const GpxVerdict verdict = row.readWhole(ws);
      if (verdict == GpxVerdict::NotGpx) continue;
      if (verdict == GpxVerdict::Refused) {
        if (result.status == OpenStatus::Unrecognised) result.status = OpenStatus::Refused;
        continue;
      }
      CopySource(ws, row.subfolder, path, source, sourceBytes, result);
    } else {
      const bool skipsBlank =
          row.format == Format::CompeRoute || row.format == Format::CompeWaypoints;
      const std::string& firstLine = skipsBlank ? lines.firstFilled : lines.first;
      const std::string& secondLine = skipsBlank ? lines.secondFilled : lines.second;
      // An OziExplorer track is also known by its lines 2 to 6, whatever
      // its first line says.
      if (!row.recognise(firstLine, secondLine) &&
          !(row.format == Format::OziTrack && HasOziTrackLayout(ws.FileLines))) {
        continue;
      }
      if (row.unsupportedDatum != nullptr) {
        // Refused before anything is copied or written.
        if (std::string datum = row.unsupportedDatum(firstLine, secondLine); !datum.empty()) {
          ws.Warnings.push_back({Warning::Kind::UnsupportedDatum, path, 0, std::move(datum)});
          if (result.status == OpenStatus::Unrecognised) result.status = OpenStatus::Refused;
          continue;
        }
      }
      if (row.refusal != nullptr) {
        if (std::string reason = row.refusal(ws); !reason.empty()) {
          ws.Warnings.push_back({Warning::Kind::MapRefused, path, 0, std::move(reason)});
          if (result.status == OpenStatus::Unrecognised) result.status = OpenStatus::Refused;
          continue;
        }
      }
      CopySource(ws, row.subfolder, path, source, sourceBytes, result);
      ws.UnreadablePoints = 0;
      row.read(ws);
      // A file read twice, as both route formats, has its points counted once.
      unreadablePoints = std::max(unreadablePoints, ws.UnreadablePoints);
    }
    if (row.family == Family::Track || row.family == Family::Gpx) {
      result.tracks += CountTracks(ws.Tracks);
    }
    if (row.family == Family::Gpx) CountGpxTables(ws, result);
    for (const Writer write : row.writers) {
      if (write != nullptr) write(ws, source);
    }
    // The GPX of a GPX input is its copy.
    if (ws.AlsoGpx && row.format != Format::Gpx) WriteGpx(ws, source);
    if (ws.AlsoKml && row.format != Format::Kml) WriteKml(ws, source);
    if (ws.AlsoKmz && row.format != Format::Kmz) WriteKmz(ws, source);
    result.status = OpenStatus::Converted;
    result.recognised.push_back(row.format);
  }
}

// Everything the failed conversion held goes back to the system.
void ReleaseConversion(Workspace& ws) {
  ws.Routes = Table(kRouteColumns);
  ws.Points = Table(kWaypointColumns);
  std::vector<Track>().swap(ws.Tracks);
  std::vector<PointExtra>().swap(ws.PointExtras);
  InitTables(ws);
}

}  // namespace

OpenResult OpenFile(Workspace& ws, Family family, const std::string& path) {
  OpenResult result;
  result.family = family;
  if (ws.fs.Kind(path) != EntryKind::RegularFile) return result;
  ws.CurrentFile = path;

  const bool byLines = family != Family::Gpx;
  std::string original;
  Utf8Decoding utf8;
  if (!Load(ws, path, byLines, result, original, utf8)) return result;
  ws.SourceIdentity = ws.fs.Identify(path);
  const std::string_view sourceBytes = utf8.utf8 ? std::string_view(original) : ws.FileContent;
  if (byLines && ws.FileLines.size() < 2) {
    result.status = OpenStatus::TooShort;
    result.binary = LooksBinary(sourceBytes);
    return result;
  }

  const PathParts source = SplitPath(path);
  if (ws.KeepLastTables) SwapSpareTables(ws);
  ws.Routes.Clear();
  ws.Points.Clear();
  ws.Tracks.clear();
  ws.PointExtras.clear();
  ws.ExtrasFromGpx = false;
  const std::string first = byLines ? FixWidth(ws.FileLines[0]) : std::string();
  const std::string second = byLines ? FixWidth(Trim(ws.FileLines[1])) : std::string();
  // The CompeGPS waypoint and route readers pass over blank lines, which
  // some programs put anywhere: their tests see the first two others.
  std::string firstFilled, secondFilled;
  if (byLines) {
    std::size_t found = 0;
    for (const std::string_view line : ws.FileLines) {
      if (Trim(line).empty()) continue;
      (found == 0 ? firstFilled : secondFilled) =
          found == 0 ? FixWidth(line) : FixWidth(Trim(line));
      if (++found == 2) break;
    }
    if (found < 2) secondFilled = FixWidth({});
    if (found < 1) firstFilled = FixWidth({});
  }

  ws.WrittenFiles.clear();
  result.status = OpenStatus::Unrecognised;
  std::size_t unreadablePoints = 0;
  // The copy and the outputs of this file reach the disk together, or with
  // the rest of the command's files when it has a batch open.
  InBatch(ws, [&](OutputBatch& batch) {
    const std::size_t mark = batch.Mark();
    try {
      ConvertRows(ws, family, path, source, sourceBytes, {first, second, firstFilled, secondFilled},
                  result, unreadablePoints);
    } catch (const std::bad_alloc&) {
      // On whichever thread memory ran out, the file is given up whole and
      // its memory handed back, so the files after it in a batch still fit.
      batch.DropSince(mark);
      ws.WrittenFiles.clear();
      ReleaseConversion(ws);
      result.recognised.clear();
      result.tracks = {};
      result.waypoints = 0;
      unreadablePoints = 0;
      result.status = OpenStatus::Refused;
      ws.Report(Failure::Kind::OutOfMemory, path, DescribeOutOfMemory(sourceBytes.size()));
    }
  });
  if (result.status == OpenStatus::Unrecognised && byLines) {
    result.binary = LooksBinary(sourceBytes);
    for (const FormatRow& row : ConversionTable()) {
      if (row.family != family && row.recognise != nullptr && row.recognise(first, second)) {
        result.otherFamily = row.family;
        break;
      }
    }
  }
  if (result.status == OpenStatus::Converted) {
    if (utf8.replaced > 0) {
      ws.Warnings.push_back({Warning::Kind::Utf8Replaced, path, utf8.replaced, {}});
    }
    if (unreadablePoints > 0) {
      ws.Warnings.push_back({Warning::Kind::UnreadablePoints, path, unreadablePoints, {}});
    }
    result.routes = ws.Routes.IsEmpty() ? 0 : ws.Routes.RowCount() - 1;
    result.points = ws.Points.IsEmpty() ? 0 : ws.Points.RowCount() - 1;
    result.version = ws.VersionText;
    result.datum = ws.DatumText;
  } else if (ws.KeepLastTables) {
    SwapSpareTables(ws);
  }
  result.written = std::move(ws.WrittenFiles);
  ws.WrittenFiles.clear();
  if (result.status == OpenStatus::Converted &&
      (family == Family::Route || family == Family::Gpx)) {
    result.leftFromEarlier = RoutesLeftFromEarlier(ws, source, result.written);
  }
  return result;
}

OpenResult OpenRouteFile(Workspace& ws, const std::string& path) {
  return OpenFile(ws, Family::Route, path);
}

OpenResult OpenWaypointFile(Workspace& ws, const std::string& path) {
  return OpenFile(ws, Family::Waypoint, path);
}

OpenResult OpenTrackFile(Workspace& ws, const std::string& path) {
  return OpenFile(ws, Family::Track, path);
}

OpenResult OpenGpxFile(Workspace& ws, const std::string& path) {
  return OpenFile(ws, Family::Gpx, path);
}

}  // namespace vialtrex
