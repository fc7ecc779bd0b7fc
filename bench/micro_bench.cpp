// Micro-benchmarks of the pieces a conversion is made of: loading the
// lines, the text primitives, and each reader and writer alone. Writers
// write into a file system that throws the bytes away, so only the work of
// building the lines is timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/corpus.h"
#include "conversion/opening.h"
#include "core/text.h"
#include "core/workspace.h"
#include "formats/compe_route.h"
#include "formats/compe_track.h"
#include "formats/compe_waypoints.h"
#include "formats/gpx_reader.h"
#include "formats/ozi_route.h"
#include "formats/ozi_track.h"
#include "formats/ozi_waypoints.h"

namespace vialtrex {
namespace {

// Should stay a multiple of 500: OziRoutes divides it into routes of 500 points, here 40, and a
// remainder would be dropped.
constexpr long kPoints = 20000;

class DiscardingStream final : public OutputStream {
 public:
  IoResult Write(std::string_view bytes) override {
    // Marks the bytes as used, so that the compiler cannot leave out the work of building them.
    benchmark::DoNotOptimize(bytes.data());
    return IoResult::Success();
  }
  IoResult Close() override { return IoResult::Success(); }
};

// Every folder exists, every file can be made, and nothing reaches a disk.
class DiscardingFileSystem final : public FileSystem {
 public:
  EntryKind Kind(const std::string&) override { return EntryKind::Folder; }
  IoResult CreateFolder(const std::string&) override { return IoResult::Success(); }
  IoResult ReadFile(const std::string&, std::string&, std::uint64_t) override {
    // The benchmarks hand their content over in memory, so nothing here has a file to read.
    return IoResult::Failure("sin ficheros");
  }
  // The largest value there is, so no size check against it can turn a content away.
  std::uint64_t UsableMemory() override { return UINT64_MAX; }
  IoResult CreateNew(const std::string&, std::unique_ptr<OutputStream>& out) override {
    // Each call makes a new stream, which the caller then owns.
    out = std::make_unique<DiscardingStream>();
    return IoResult::Success();
  }
  IoResult Rename(const std::string&, const std::string&) override { return IoResult::Success(); }
  IoResult RenameNoReplace(const std::string&, const std::string&) override {
    return IoResult::Success();
  }
  IoResult Remove(const std::string&) override { return IoResult::Success(); }
  IoResult FlushFiles(const std::vector<std::string>&) override { return IoResult::Success(); }
  IoResult FlushFolders(const std::vector<std::string>&) override { return IoResult::Success(); }
  IoResult ListNames(const std::string&, std::vector<std::string>& names) override {
    // The list belongs to the caller and may hold old names; clearing it makes every folder look
    // empty.
    names.clear();
    return IoResult::Success();
  }
  std::string ExecutableFolder() override { return "/"; }
  std::string CurrentFolder() override { return "/"; }
};

DiscardingFileSystem& Discarding() {
  // Made on first use and kept until the program ends, so it outlives the workspaces that the
  // benchmarks make on it. It holds no data, and one can serve them all.
  static DiscardingFileSystem fs;
  return fs;
}

// This content and the ones below are built on the first call and then kept. The benchmarks ask
// for them before their timed loops, so generating them is not measured, and the references stay
// valid.
const std::string& OziWaypoints() {
  static const std::string content = bench::OziWaypointFile(kPoints, 1);
  return content;
}
const std::string& OziRoutes() {
  static const std::string content = bench::OziRouteFile(static_cast<int>(kPoints / 500), 500, 2);
  return content;
}
const std::string& CompeRoute() {
  static const std::string content = bench::CompeRouteFile(static_cast<int>(kPoints), 4);
  return content;
}

const std::string& OziTrack() {
  static const std::string content = bench::OziTrackFile(kPoints, 6);
  return content;
}
// Uses the seed and length of OziTrack, so both track readers work on the same walk.
const std::string& CompeTrack() {
  static const std::string content = bench::CompeTrackFile(kPoints, 6);
  return content;
}

// A workspace holding `content`'s lines.
std::unique_ptr<Workspace> Loaded(const std::string& content) {
  // The tables are set up before the content goes in, and the lines are ready when this returns,
  // so a caller can time a reader alone.
  auto ws = std::make_unique<Workspace>(Discarding());
  InitTables(*ws);
  LoadContent(*ws, content);
  return ws;
}

// The same after `reader`.
std::unique_ptr<Workspace> Read(const std::string& content, void (*reader)(Workspace&)) {
  auto ws = Loaded(content);
  reader(*ws);
  return ws;
}

void BM_SplitLines(benchmark::State& state) {
  const std::string& content = OziWaypoints();
  for (auto _ : state) benchmark::DoNotOptimize(SplitLines(content));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_SplitLines);

// One waypoint record in the layout that bench/corpus.cpp writes, passed through FixWidth once at
// start-up, before any benchmark runs.
const std::string kRecord = FixWidth(
    "17,Cerro de los C\xF3ndores 12,-41.171389,-71.4425,38986.6974105, 0, 1, 3,"
    "         0,     65535,Refugio abierto todo el a\xF1o, 0, 0,    0,   2465, 6, 0,17,0,"
    "10.0,2,,,");

void BM_NextField16(benchmark::State& state) {
  for (auto _ : state) {
    // Starts again from the whole record in each iteration, so that every one takes the same
    // fields. Only the view is copied, not the text.
    std::string_view rest = kRecord;
    for (int i = 0; i < 16; ++i) benchmark::DoNotOptimize(NextField(rest));
  }
  // Counts fields and not records, so the rate reported is that of a single NextField call.
  state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_NextField16);

void BM_Trim(benchmark::State& state) {
  // Three blanks before the text and 170 after it, so both ends have something to trim. The string
  // is built outside the loop.
  const std::string padded = "   Cerro de los C\xF3ndores 12" + std::string(170, ' ');
  for (auto _ : state) benchmark::DoNotOptimize(Trim(padded));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Trim);

void BM_FixWidth(benchmark::State& state) {
  // The view takes 120 characters without looking at the record's length, so kRecord must never be
  // shorter than that.
  const std::string_view line(kRecord.data(), 120);
  for (auto _ : state) benchmark::DoNotOptimize(FixWidth(line));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixWidth);

// Loads the lines once, untimed, and runs the reader over them again and again. Items are lines
// and not points: a CompeGPS route has two lines a point, so item rates of different formats do
// not compare directly.
void ReaderBenchmark(benchmark::State& state, const std::string& content,
                     void (*reader)(Workspace&)) {
  auto ws = Loaded(content);
  for (auto _ : state) {
    // Empties the tables so that rows do not pile up from one iteration to the next. The clearing
    // falls inside the timed loop and is part of the result.
    ws->Routes.Clear();
    ws->Points.Clear();
    reader(*ws);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ws->FileLines.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(content.size()));
}

void BM_ReadOziWaypoints(benchmark::State& state) {
  ReaderBenchmark(state, OziWaypoints(), ReadOziWaypoints);
}
BENCHMARK(BM_ReadOziWaypoints)->Unit(benchmark::kMillisecond);

void BM_ReadOziRoute(benchmark::State& state) { ReaderBenchmark(state, OziRoutes(), ReadOziRoute); }
BENCHMARK(BM_ReadOziRoute)->Unit(benchmark::kMillisecond);

void BM_ReadCompeRoute(benchmark::State& state) {
  ReaderBenchmark(state, CompeRoute(), ReadCompeRoute);
}
BENCHMARK(BM_ReadCompeRoute)->Unit(benchmark::kMillisecond);

// A CompeGPS route file read as a waypoint file: its route line is passed
// over and every point line read.
void BM_ReadCompeWaypoints(benchmark::State& state) {
  ReaderBenchmark(state, CompeRoute(), ReadCompeWaypoints);
}
BENCHMARK(BM_ReadCompeWaypoints)->Unit(benchmark::kMillisecond);

// Reads the content once, untimed, and then times the writer on the same filled workspace, so a
// writer must leave the tables as it found them for the iterations to be alike.
void WriterBenchmark(benchmark::State& state, const std::string& content,
                     void (*reader)(Workspace&), Writer writer) {
  auto ws = Read(content, reader);
  // Only a name for the writer to work from; no such file exists.
  const PathParts source{"/bench/", "bench.rte"};
  for (auto _ : state) {
    // Each iteration starts with an empty list of outputs, as a first conversion would.
    ws->WrittenFiles.clear();
    writer(*ws, source);
  }
  state.SetItemsProcessed(state.iterations() * (ws->Points.RowCount() - 1));
}

// The writer benchmarks take their points from a file of the other program, the pairing a real
// conversion has.
void BM_WriteOziWaypoints(benchmark::State& state) {
  WriterBenchmark(state, CompeRoute(), ReadCompeRoute, WriteOziWaypoints);
}
BENCHMARK(BM_WriteOziWaypoints)->Unit(benchmark::kMillisecond);

void BM_WriteCompeWaypoints(benchmark::State& state) {
  WriterBenchmark(state, OziWaypoints(), ReadOziWaypoints, WriteCompeWaypoints);
}
BENCHMARK(BM_WriteCompeWaypoints)->Unit(benchmark::kMillisecond);

void BM_WriteOziRoutes(benchmark::State& state) {
  WriterBenchmark(state, CompeRoute(), ReadCompeRoute, WriteOziRoutes);
}
BENCHMARK(BM_WriteOziRoutes)->Unit(benchmark::kMillisecond);

// Uses 40 routes, where BM_WriteOziRoutes has a single long one, so the two also differ in the
// work done per route.
void BM_WriteCompeRoutes(benchmark::State& state) {
  WriterBenchmark(state, OziRoutes(), ReadOziRoute, WriteCompeRoutes);
}
BENCHMARK(BM_WriteCompeRoutes)->Unit(benchmark::kMillisecond);

void BM_ReadOziTrack(benchmark::State& state) { ReaderBenchmark(state, OziTrack(), ReadOziTrack); }
BENCHMARK(BM_ReadOziTrack)->Unit(benchmark::kMillisecond);

void BM_ReadCompeTrack(benchmark::State& state) {
  ReaderBenchmark(state, CompeTrack(), ReadCompeTrack);
}
BENCHMARK(BM_ReadCompeTrack)->Unit(benchmark::kMillisecond);

// Works as WriterBenchmark does, but takes the item count from Tracks, where the points of a track
// are kept. They are counted after the loop, so the count is not timed.
void TrackWriterBenchmark(benchmark::State& state, const std::string& content,
                          void (*reader)(Workspace&), Writer writer) {
  auto ws = Read(content, reader);
  const PathParts source{"/bench/", "bench.plt"};
  for (auto _ : state) {
    ws->WrittenFiles.clear();
    writer(*ws, source);
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(CountTracks(ws->Tracks).points));
}

void BM_WriteOziTracks(benchmark::State& state) {
  TrackWriterBenchmark(state, CompeTrack(), ReadCompeTrack, WriteOziTracks);
}
BENCHMARK(BM_WriteOziTracks)->Unit(benchmark::kMillisecond);

void BM_WriteCompeTracks(benchmark::State& state) {
  TrackWriterBenchmark(state, OziTrack(), ReadOziTrack, WriteCompeTracks);
}
BENCHMARK(BM_WriteCompeTracks)->Unit(benchmark::kMillisecond);

// A GPX track of 100 000 points (14 MB), the content already in memory.
void BM_ReadGpxTrack(benchmark::State& state) {
  // Static because the library may call this function several times while it looks for a number of
  // iterations, and the track need not be built again for each.
  static const std::string file = bench::GpxTrackFile(100000, 6);
  Workspace ws(Discarding());
  for (auto _ : state) {
    // ReadGpx takes the text of the file itself and not loaded lines, so the whole parsing is
    // timed, and so is the release of the result at the end of each iteration.
    const GpxReading reading = ReadGpx(ws, file);
    benchmark::DoNotOptimize(reading.verdict);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ReadGpxTrack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vialtrex

// Defines main, which has to stand outside the namespaces. The BENCHMARK lines above register
// their functions during start-up, so they are known by the time it runs.
BENCHMARK_MAIN();
