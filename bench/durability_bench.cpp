// What it costs to leave every output on the disk when a command ends: the
// same conversions run in turn with the host's flushes (FlushFiles, the
// unnamed files' own Flush, and FlushFolders) and with all of them skipped, from a clean
// disk each time (sync before each run, untimed), so that a run pays for
// its own data only. Prints the medians, the difference and the time spent
// in the flushes themselves.
//
//   vialtrex-durability-bench RUNS CASE...
//   CASE: name=argument[,argument...]   e.g. lote=--all,lote/lote_001.wpt
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert.h"
#include "core/filesystem.h"

namespace {

using Clock = std::chrono::steady_clock;
using vialtrex::IoResult;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// An unnamed file of the host whose flush is timed or skipped.
class TimedUnnamed final : public vialtrex::UnnamedFile {
 public:
  TimedUnnamed(std::unique_ptr<vialtrex::UnnamedFile> inner, bool durable,
               Clock::duration& flushTime, std::mutex& mutex)
      : inner_(std::move(inner)), durable_(durable), flushTime_(flushTime), mutex_(mutex) {}
  IoResult Write(std::string_view bytes) override { return inner_->Write(bytes); }
  IoResult Close() override { return inner_->Close(); }
  void NarrowPermissions(const std::string& like) override { inner_->NarrowPermissions(like); }
  void TakePermissions(const std::string& like) override { inner_->TakePermissions(like); }
  IoResult Flush() override {
    if (!durable_) return IoResult::Success();
    const auto start = Clock::now();
    IoResult result = inner_->Flush();
    const std::lock_guard lock(mutex_);
    flushTime_ += Clock::now() - start;
    return result;
  }
  IoResult Link(const std::string& path) override { return inner_->Link(path); }

 private:
  std::unique_ptr<vialtrex::UnnamedFile> inner_;
  bool durable_;
  Clock::duration& flushTime_;
  std::mutex& mutex_;
};

// The host, with its flushes either timed or skipped.
class FlushingFileSystem final : public vialtrex::ForwardingFileSystem {
 public:
  bool durable = true;
  Clock::duration flushTime{};
  int fileFlushes = 0, folderFlushes = 0;

  IoResult CreateUnnamed(const std::string& folder,
                         std::unique_ptr<vialtrex::UnnamedFile>& out) override {
    IoResult created = inner_.CreateUnnamed(folder, out);
    if (out) out = std::make_unique<TimedUnnamed>(std::move(out), durable, flushTime, mutex_);
    return created;
  }

  // Called for several files at once: the time is the sum over them.
  IoResult FlushFiles(const std::vector<std::string>& files) override {
    {
      const std::lock_guard lock(mutex_);
      ++fileFlushes;
    }
    return Timed([&] { return inner_.FlushFiles(files); });
  }
  IoResult FlushFolders(const std::vector<std::string>& folders) override {
    ++folderFlushes;
    return Timed([&] { return inner_.FlushFolders(folders); });
  }

 private:
  std::mutex mutex_;
  template <typename Call>
  IoResult Timed(Call call) {
    if (!durable) return IoResult::Success();
    const auto start = Clock::now();
    IoResult result = call();
    const std::lock_guard lock(mutex_);
    flushTime += Clock::now() - start;
    return result;
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Case {
  std::string name;
  std::vector<std::string> args;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: vialtrex-durability-bench VECES CASO...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<Case> cases;
  for (int i = 2; i < argc; ++i) {
    const std::string spec = argv[i];
    Case c{spec.substr(0, spec.find('=')), {}};
    std::istringstream args(spec.substr(spec.find('=') + 1));
    for (std::string arg; std::getline(args, arg, ',');) c.args.push_back(arg);
    cases.push_back(std::move(c));
  }

  std::printf("%-12s %12s %12s %12s %14s %10s\n", "caso", "sin volcar", "volcando", "diferencia",
              "en los volcados", "volcados");
  for (const Case& c : cases) {
    const std::string input = c.args.back();
    const std::string folder = std::filesystem::path(input).parent_path().string();
    std::vector<double> plain, durable, flushing;
    FlushingFileSystem fs;
    for (int run = 0; run < 2 * runs + 2; ++run) {
      // The first two runs warm the caches; the rest alternate.
      fs.durable = run % 2 == 1;
      for (const char* sub : {"/Ozi", "/Compe", "/Gpx"}) std::filesystem::remove_all(folder + sub);
      ::sync();
      fs.flushTime = {};
      fs.fileFlushes = fs.folderFlushes = 0;
      std::ostringstream out, err;
      const auto start = Clock::now();
      const int code = vialtrex::RunConvert(c.args, out, err, fs);
      const double took = Ms(Clock::now() - start);
      if (code != 0) {
        std::fprintf(stderr, "%s: %s", c.name.c_str(), err.str().c_str());
        return 1;
      }
      if (run < 2) continue;
      (fs.durable ? durable : plain).push_back(took);
      if (fs.durable) flushing.push_back(Ms(fs.flushTime));
    }
    const double p = Median(plain), d = Median(durable);
    std::printf("%-12s %9.1f ms %9.1f ms %6.1f ms %+4.0f%% %11.1f ms %7d+%d\n", c.name.c_str(), p,
                d, d - p, 100 * (d - p) / p, Median(flushing), fs.fileFlushes, fs.folderFlushes);
  }
  return 0;
}
