#include "fuzz/harness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "cli/convert.h"
#include "conversion/calibrated_maps.h"
#include "conversion/messages.h"
#include "conversion/opening.h"
#include "core/paths.h"
#include "core/workspace.h"
#include "formats/calibration.h"
#include "formats/compe_imp.h"
#include "formats/ozi_map.h"

namespace vialtrex::fuzz {

namespace {

namespace stdfs = std::filesystem;

// Paths are UTF-8 text, which the standard library takes as such only
// through char8_t.
stdfs::path FsPath(const std::string& utf8) {
  return stdfs::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string Utf8(const stdfs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Passes every call to the host but refuses, and remembers, any change
// outside the Ozi and Compe folders of the scratch folder, so that a
// wrong path is caught before it touches the disk.
class GuardedFileSystem final : public FileSystem {
 public:
  explicit GuardedFileSystem(std::string root) : root_(std::move(root)), host_(HostFileSystem()) {}

  const std::string& violation() const { return violation_; }

  EntryKind Kind(const std::string& path) override { return host_.Kind(path); }

  IoResult CreateFolder(const std::string& path) override {
    if (path != root_ + "Ozi" && path != root_ + "Compe" && path != root_ + "Gpx" &&
        path != root_ + "Kml") {
      return Refuse("crear la carpeta", path);
    }
    return host_.CreateFolder(path);
  }

  IoResult ReadFile(const std::string& path, std::string& content, std::uint64_t limit) override {
    return host_.ReadFile(path, content, limit);
  }
  std::uint64_t UsableMemory() override { return host_.UsableMemory(); }

  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override {
    if (!InOutputFolder(path)) return Refuse("crear", path);
    return host_.CreateNew(path, out);
  }

  IoResult Rename(const std::string& from, const std::string& to) override {
    if (!InOutputFolder(from) || !InOutputFolder(to))
      return Refuse("renombrar", from + " -> " + to);
    return host_.Rename(from, to);
  }

  IoResult RenameNoReplace(const std::string& from, const std::string& to) override {
    if (!InOutputFolder(from) || !InOutputFolder(to))
      return Refuse("renombrar", from + " -> " + to);
    return host_.RenameNoReplace(from, to);
  }

  void NarrowPermissions(const std::string& path, const std::string& like) override {
    if (!InOutputFolder(path)) {
      Refuse("cambiar los permisos de", path);
      return;
    }
    host_.NarrowPermissions(path, like);
  }

  IoResult Remove(const std::string& path) override {
    if (!InOutputFolder(path)) return Refuse("borrar", path);
    return host_.Remove(path);
  }

  IoResult FlushFiles(const std::vector<std::string>& files) override {
    for (const std::string& file : files) {
      if (!InOutputFolder(file)) return Refuse("volcar al disco", file);
    }
    return host_.FlushFiles(files);
  }

  IoResult FlushFolders(const std::vector<std::string>& folders) override {
    return host_.FlushFolders(folders);
  }

  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override {
    return host_.ListNames(folder, names);
  }

  std::string ExecutableFolder() override { return root_; }
  std::string CurrentFolder() override { return root_; }

 private:
  // A plain name directly inside Ozi or Compe: the host cuts it off at no
  // separator of its own (nor, on Windows, at a stream's colon).
  bool InOutputFolder(const std::string& path) const {
    const PathParts parts = SplitPath(path);
    if (parts.folder != root_ + "Ozi" + kSeparator &&
        parts.folder != root_ + "Compe" + kSeparator &&
        parts.folder != root_ + "Gpx" + kSeparator && parts.folder != root_ + "Kml" + kSeparator) {
      return false;
    }
    return !parts.name.empty() && parts.name != "." && parts.name != "..";
  }

  IoResult Refuse(const char* what, const std::string& path) {
    if (violation_.empty())
      violation_ = std::string("intento de ") + what + " fuera de Ozi/Compe: " + path;
    return IoResult::Failure("fuera de Ozi/Compe");
  }

  std::string root_;
  FileSystem& host_;
  std::string violation_;
};

// One scratch folder per process; each input gets a fresh "case/" in it.
class Scratch {
 public:
  Scratch() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && base_.empty(); ++attempt) {
      const stdfs::path folder =
          stdfs::temp_directory_path() / ("vialtrex-fuzz-" + std::to_string(random() % 1000000000));
      std::error_code error;
      if (stdfs::create_directory(folder, error)) base_ = Utf8(folder) + kSeparator;
    }
    if (base_.empty()) {
      std::fputs("no scratch folder could be made\n", stderr);
      std::abort();
    }
  }
  ~Scratch() {
    std::error_code ignored;
    stdfs::remove_all(base_, ignored);
  }
  std::string FreshCase() {
    const std::string root = base_ + "case" + kSeparator;
    std::error_code ignored;
    stdfs::remove_all(FsPath(root), ignored);
    stdfs::create_directory(FsPath(root));
    return root;
  }
  void Clean() {
    std::error_code ignored;
    stdfs::remove_all(FsPath(base_ + "case"), ignored);
  }

 private:
  std::string base_;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool IsTemporary(const std::string& name) { return name.rfind(".vialtrex-", 0) == 0; }

// The folder holds the inputs unchanged, and Ozi and Compe with regular
// files only, none of them a temporary one; nothing else.
std::string CheckTree(const std::string& root, const std::map<std::string, std::string>& inputs) {
  std::error_code error;
  for (const auto& [name, bytes] : inputs) {
    const stdfs::file_status status = stdfs::symlink_status(FsPath(root + name), error);
    if (!stdfs::is_regular_file(status)) return "la entrada " + name + " ha desaparecido";
    if (ReadFile(root + name) != bytes) return "la entrada " + name + " ha cambiado";
  }
  for (const stdfs::directory_entry& entry : stdfs::directory_iterator(FsPath(root), error)) {
    const std::string name = Utf8(entry.path().filename());
    if (inputs.count(name) != 0) continue;
    if (name != "Ozi" && name != "Compe" && name != "Gpx" && name != "Kml") {
      return "entrada inesperada: " + name;
    }
    if (!stdfs::is_directory(entry.symlink_status())) return name + " no es una carpeta";
    for (const stdfs::directory_entry& inner : stdfs::directory_iterator(entry.path(), error)) {
      const std::string innerName = Utf8(inner.path().filename());
      if (!stdfs::is_regular_file(inner.symlink_status())) {
        return "en " + name + " hay algo que no es un fichero: " + innerName;
      }
      if (IsTemporary(innerName)) {
        return "fichero temporal abandonado: " + name + kSeparator + innerName;
      }
    }
  }
  if (error) return "no se pudo recorrer la carpeta: " + error.message();
  return {};
}

// A name longer than the host allows: a part of more than 255 bytes, or on
// Windows a path of 260 characters or more. Such an output may fail on a
// healthy disk; a shorter one may not.
bool TooLongForTheHost(std::string_view path) {
  if (kSeparator == '\\' && path.size() >= 260) return true;
  std::size_t part = 0;
  for (const char c : path) {
    part = IsSeparator(c) ? 0 : part + 1;
    if (part > 255) return true;
  }
  return false;
}

// On a disk that works, the only failures are route numbers refused on
// purpose, GPX files refused or empty, GPX outputs of a datum without a
// known shift, an output whose names an earlier input of the command took,
// and names too long for the host.
bool HealthyDiskExplains(const Failure& failure) {
  if (failure.kind == Failure::Kind::UnsafeRouteNumber ||
      failure.kind == Failure::Kind::GpxRefused || failure.kind == Failure::Kind::GpxEmpty ||
      failure.kind == Failure::Kind::GpxDatum || failure.kind == Failure::Kind::KmlDatum ||
      failure.kind == Failure::Kind::OutputNameTaken) {
    return true;
  }
  return failure.kind == Failure::Kind::WriteOutput && TooLongForTheHost(failure.path);
}

// The path a report quotes between « and ».
std::string_view QuotedPath(std::string_view line) {
  const std::size_t start = line.find("«");
  const std::size_t end = line.find("»", start);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  return line.substr(start + 2, end - start - 2);
}

std::string RunOpen(Family family, std::string_view bytes) {
  const std::string root = TheScratch().FreshCase();
  const std::string name = family == Family::Route      ? "f.rte"
                           : family == Family::Waypoint ? "f.wpt"
                           : family == Family::Gpx      ? "f.gpx"
                           : family == Family::Map      ? "f.map"
                                                        : "f.plt";
  WriteFile(root + name, bytes);

  GuardedFileSystem fs(root);
  Workspace ws(fs);
  InitTables(ws);
  const OpenResult result = OpenFile(ws, family, root + name);

  if (!fs.violation().empty()) return fs.violation();
  if (result.status == OpenStatus::NotAFile || result.status == OpenStatus::Unreadable) {
    return "un fichero normal no se pudo abrir: " + result.reason;
  }
  for (const Failure& failure : ws.Failures) {
    if (!HealthyDiskExplains(failure)) return "fallo en un disco sano: " + DescribeFailure(failure);
  }
  // A waypoint file that both tests accept has its copies replaced by the
  // outputs of the same names; any other copy must hold the source's bytes.
  for (const Format format : result.recognised) {
    const bool ozi = format == Format::OziRoute || format == Format::OziWaypoints ||
                     format == Format::OziTrack || format == Format::OziMap;
    const std::string copy = root +
                             (format == Format::Gpx                            ? "Gpx"
                              : format == Format::Kml || format == Format::Kmz ? "Kml"
                              : ozi                                            ? "Ozi"
                                                                               : "Compe") +
                             kSeparator + name;
    if (std::find(result.written.begin(), result.written.end(), copy) != result.written.end())
      continue;
    if (ReadFile(copy) != bytes) return "la copia " + copy + " no es igual al original";
  }
  for (const std::string& written : result.written) {
    if (!stdfs::is_regular_file(FsPath(written))) {
      return "se dio por escrito y no existe: " + written;
    }
  }
  return CheckTree(root, {{name, std::string(bytes)}});
}

// Both calibration readers on the bytes whatever their first line says,
// the fit that places their pixels, and what the map pane reads of them;
// then the conversion as the map command runs it, writers included.
std::string RunMap(std::string_view bytes) {
  const std::string content(bytes);
  const std::vector<std::string_view> lines = SplitLines(content);
  for (const CalibrationRead& read : {ReadOziMapLines(lines), ReadCompeImpLines(lines)}) {
    if (!read.calibration) continue;
    const Calibration& map = *read.calibration;
    if (const std::optional<PixelFit> fit = PixelFit::For(map)) {
      for (const CalibrationPoint& point : map.points) {
        const std::optional<Degrees> at =
            fit->DegreesAt(NumberIn(point.x).value_or(0), NumberIn(point.y).value_or(0));
        if (at) (void)fit->PixelAt(at->latitude, at->longitude);
      }
    }
    if (const std::optional<std::vector<Degrees>> border = BorderDegrees(map)) {
      (void)MetresPerPixel(map, *border);
    }
  }
  std::string problem = RunOpen(Family::Map, bytes);
  if (!problem.empty()) return problem;
  // The pane's reading of the same file, and its look beside a route.
  const std::string root = TheScratch().FreshCase();
  WriteFile(root + "f.map", bytes);
  WriteFile(root + "f.imp", bytes);
  GuardedFileSystem fs(root);
  if (const std::optional<MapToDraw> map = ReadMapToDraw(fs, root + "f.map")) {
    (void)PixelOfWgs84(*map, 40.8, -4.0);
  }
  std::vector<GeoLine> route(1);
  for (const auto& [latitude, longitude] : {std::pair{40.8, -4.0}, {-33.5, -70.5}, {0.0, 0.0}}) {
    route[0].points.push_back({latitude, longitude});
  }
  (void)MapBeside(fs, root + "r.rte", route);
  if (!fs.violation().empty()) return fs.violation();
  return CheckTree(root, {{"f.map", content}, {"f.imp", content}});
}

std::string RunConvertCase(std::string_view bytes) {
  const std::string root = TheScratch().FreshCase();
  static const char* const kNames[] = {"a.rte", "b.wpt", "c.RTE", "d.wpt", "e.plt"};
  std::map<std::string, std::string> inputs;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    std::size_t cut = bytes.find(kPartSeparator);
    if (i + 1 == std::size(kNames)) cut = std::string_view::npos;
    const std::string_view part = bytes.substr(0, cut);
    bytes = cut == std::string_view::npos ? std::string_view()
                                          : bytes.substr(cut + kPartSeparator.size());
    WriteFile(root + kNames[i], part);
    inputs[kNames[i]] = std::string(part);
    paths.push_back(root + kNames[i]);
  }

  GuardedFileSystem fs(root);
  // Every file in one run shares one state, as the window's commands do;
  // the folder batch then converts over the outputs of the first run.
  const std::vector<std::vector<std::string>> runs = {
      paths, {"--all", root + kNames[0], root + kNames[1], root + kNames[4]}};
  for (const std::vector<std::string>& args : runs) {
    std::ostringstream out, err;
    const int code = RunConvert(args, out, err, fs);
    if (!fs.violation().empty()) return fs.violation();
    if (code != 0 && code != 1) return "código de salida " + std::to_string(code);
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) {
      // Only the start of a line tells a failure: the paths quoted after it
      // may hold any text a route number brought.
      if (line.rfind("No se pudo escribir", 0) == 0 && TooLongForTheHost(QuotedPath(line)))
        continue;
      if (line.rfind("No se pudo", 0) == 0) return "fallo en un disco sano: " + line;
    }
  }
  return CheckTree(root, inputs);
}

}  // namespace

std::string RunOne(Target target, std::string_view bytes) {
  std::string problem;
  switch (target) {
    case Target::Route:
      problem = RunOpen(Family::Route, bytes);
      break;
    case Target::Waypoint:
      problem = RunOpen(Family::Waypoint, bytes);
      break;
    case Target::Track:
      problem = RunOpen(Family::Track, bytes);
      break;
    case Target::Gpx:
      problem = RunOpen(Family::Gpx, bytes);
      break;
    case Target::Map:
      problem = RunMap(bytes);
      break;
    case Target::Convert:
      problem = RunConvertCase(bytes);
      break;
  }
  TheScratch().Clean();
  return problem;
}

}  // namespace vialtrex::fuzz
