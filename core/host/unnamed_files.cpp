#include "core/host/unnamed_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "core/host/posix_fd.h"

namespace vialtrex {

#ifdef O_TMPFILE

namespace {

// Up to this size an output's bytes wait in memory for a worker, which
// creates the file and writes them at once; a larger one is created and
// written where it is made, as it would cost more memory than it saves.
constexpr std::size_t kDeferred = 256 << 10;
// At most this many bytes wait for the workers at any time.
constexpr std::size_t kQueuedBytes = 16 << 20;
// The cores this machine class has: one formats, the others create.
constexpr int kWorkers = 2;
// A worker with nothing to do waits this long for more before it ends, so
// a batch of small files does not start a thread for each.
constexpr auto kIdle = std::chrono::milliseconds(20);

IoResult Failure(int error) { return IoResult::Failure(std::strerror(error)); }

struct Folder {
  UniqueFd fd;
  std::string path;  // with its trailing separator
};

// Descriptors kept free for everything else the process opens.
constexpr rlim_t kOtherDescriptors = 256;

class File;

}  // namespace

struct UnnamedFiles::State {
  // Used by the thread that creates and destroys the files only.
  bool checked = false;
  bool proc = false;  // whether /proc can name a file
  // The soft limit of descriptors before a command needed more, while it
  // is raised; programs started meanwhile would inherit it.
  rlim_t loweredLimit = 0;
  rlim_t softLimit = 0;  // as last read or set
  std::map<std::string, std::weak_ptr<const Folder>> folders;
  std::string noUnnamedFiles;  // the last folder found without them

  std::mutex mutex;
  // Signalled only when someone waits: one system call per file saved.
  std::condition_variable queued;    // for the workers
  std::condition_variable finished;  // for Wait
  int idleWorkers = 0;
  int waiting = 0;  // threads in Wait
  std::deque<File*> queue;
  int workers = 0;
  int busy = 0;
  std::size_t queuedBytes = 0;
  pid_t process = ::getpid();  // the one whose threads use this state
  std::atomic<std::size_t> open = 0;
  std::atomic<bool> emptyPathLinks = true;
};

namespace {

using State = UnnamedFiles::State;

class File final : public UnnamedFile {
 public:
  File(std::shared_ptr<State> state, std::shared_ptr<const Folder> folder)
      : state_(std::move(state)), folder_(std::move(folder)) {
    ++state_->open;
  }
  ~File() override {
    Wait();
    if (--state_->open == 0 && state_->loweredLimit != 0) {
      // The last one named: programs started from here on get the old limit.
      struct rlimit limit {};
      if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = state_->loweredLimit;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) state_->softLimit = limit.rlim_cur;
      }
      state_->loweredLimit = 0;
    }
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  IoResult Write(std::string_view bytes) override {
    if (!direct_) {
      if (pending_.size() + bytes.size() <= kDeferred) {
        pending_.append(bytes);
        return IoResult::Success();
      }
      if (const int error = Open(); error != 0) return Failure(error);
      direct_ = true;
      std::string pending = std::move(pending_);
      if (const int error = WriteAll(fd_.get(), pending); error != 0) return Failure(error);
    }
    if (const int error = WriteAll(fd_.get(), bytes); error != 0) return Failure(error);
    return IoResult::Success();
  }

  // A small file is handed to a worker; the descriptor stays open either
  // way, since closing it would discard the file.
  IoResult Close() override {
    if (direct_ || queued_) return IoResult::Success();
    std::unique_lock lock(state_->mutex);
    // The bytes waiting for the workers are held to a bound: when they
    // fall behind (a slow disk), the file is made here instead.
    bool here = state_->queuedBytes + pending_.size() > kQueuedBytes;
    if (!here && state_->workers < kWorkers) {
      try {
        std::thread(Work, state_).detach();
        ++state_->workers;
      } catch (const std::system_error&) {
        here = state_->workers == 0;  // no thread to be had, and none at work
      }
    }
    if (here) {
      lock.unlock();
      Fill();
      direct_ = true;
      return IoResult::Success();
    }
    queued_ = true;
    state_->queuedBytes += pending_.size();
    state_->queue.push_back(this);
    if (state_->idleWorkers > 0) state_->queued.notify_one();
    return IoResult::Success();
  }

  void NarrowPermissions(const std::string& like) override {
    struct stat model {};
    if (::stat(like.c_str(), &model) != 0) return;
    mask_ = model.st_mode & 07777;
    if (fd_.get() >= 0) Narrow();
  }

  IoResult Flush() override {
    Wait();
    if (error_ != 0) return Failure(error_);
    if (::fdatasync(fd_.get()) != 0) return Failure(errno);
    return IoResult::Success();
  }

  IoResult Publish(const std::string& path, bool replace) override {
    Wait();
    if (error_ != 0) return Failure(error_);
    // The writers name their outputs in the folder the file was made in;
    // any other path is taken whole.
    const std::string& in = folder_->path;
    int folder = AT_FDCWD;
    std::string name = path;
    if (path.size() > in.size() && path.compare(0, in.size(), in) == 0 &&
        path.find(kSeparator, in.size()) == std::string::npos) {
      folder = folder_->fd.get();
      name = path.substr(in.size());
    }
    // A link never replaces: a new name is made in one step, and an
    // existing file of that name is found rather than overwritten.
    if (Link(folder, name) == 0) return Closed();
    if (errno != EEXIST || !replace) return Failure(errno);
    // Replacing: a hidden name first, then a rename over the old file,
    // which other programs see change from old and whole to new and whole.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      const std::string hidden =
          ".vialtrex-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
      if (Link(folder_->fd.get(), hidden) != 0) {
        if (errno == EEXIST) continue;
        return Failure(errno);
      }
      if (::renameat(folder_->fd.get(), hidden.c_str(), folder, name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder_->fd.get(), hidden.c_str(), 0);
        return Failure(error);
      }
      return Closed();
    }
    return Failure(EEXIST);
  }

 private:
  static void Work(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
      if (state->queue.empty()) {
        ++state->idleWorkers;
        const bool work =
            state->queued.wait_for(lock, kIdle, [&] { return !state->queue.empty(); });
        --state->idleWorkers;
        if (!work) break;
      }
      File* file = state->queue.front();
      state->queue.pop_front();
      state->queuedBytes -= file->pending_.size();
      ++state->busy;
      lock.unlock();
      file->Fill();
      lock.lock();
      --state->busy;
      file->done_ = true;
      if (state->waiting > 0) state->finished.notify_all();
    }
    --state->workers;
  }

  // On a worker: the file is made and given its bytes; a failure is kept
  // for Publish to report.
  void Fill() {
    error_ = Open();
    if (error_ == 0) error_ = WriteAll(fd_.get(), pending_);
    std::string().swap(pending_);
  }

  void Wait() {
    if (!queued_) return;
    std::unique_lock lock(state_->mutex);
    ++state_->waiting;
    state_->finished.wait(lock, [&] { return done_; });
    --state_->waiting;
  }

  int Open() {
    fd_ = UniqueFd(::openat(folder_->fd.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd_.get() < 0) return errno;
    // Before the first byte: whoever may not read the model must not get
    // the chance to read the file once it has a name.
    if (mask_ != 07777) Narrow();
    return 0;
  }

  void Narrow() {
    struct stat current {};
    if (::fstat(fd_.get(), &current) != 0) return;
    const mode_t narrowed = current.st_mode & mask_ & 07777;
    if (narrowed != (current.st_mode & 07777)) ::fchmod(fd_.get(), narrowed);
  }

  // Straight from the descriptor where the system lets this process do
  // that (it takes a capability), else through its /proc link.
  int Link(int folder, const std::string& name) {
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_.get());
    if (!state_->emptyPathLinks) {
      return ::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (::linkat(fd_.get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return -1;
    const int first = errno;
    if (::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      state_->emptyPathLinks = false;
      return 0;
    }
    if (errno == ENOENT) errno = first;
    return -1;
  }

  IoResult Closed() {
    if (!fd_.Close()) return Failure(errno);
    return IoResult::Success();
  }

  std::shared_ptr<State> state_;
  std::shared_ptr<const Folder> folder_;
  UniqueFd fd_;
  std::string pending_;
  mode_t mask_ = 07777;
  bool direct_ = false;
  bool queued_ = false;
  bool done_ = false;  // under the state's mutex
  int error_ = 0;
};

}  // namespace

namespace {

// Each unnamed file holds a descriptor until the commit names it. Past the
// soft limit less what the rest of the process needs, the limit is raised
// towards the hard one for as long as such files are open (a program that
// uses no select() may); where it cannot be, outputs fall back to named
// temporaries.
bool RoomForOneMore(State& state) {
  if (state.open + kOtherDescriptors < state.softLimit) return true;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return false;
  const rlim_t lowered = limit.rlim_cur;
  limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, std::max<rlim_t>(2 * lowered, 4096));
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (state.loweredLimit == 0) state.loweredLimit = lowered;
  state.softLimit = limit.rlim_cur;
  return state.open + kOtherDescriptors < state.softLimit;
}

}  // namespace

UnnamedFiles::UnnamedFiles() : state_(std::make_shared<State>()) {}

UnnamedFiles::~UnnamedFiles() = default;

IoResult UnnamedFiles::Create(const std::string& path, std::unique_ptr<UnnamedFile>& out) {
  out.reset();
  // A process forked from this one has none of its threads, and its copy of
  // their lock and signal may wait for them forever: it starts afresh, and
  // the copy, which cannot even be destroyed safely, is let go.
  if (state_->process != ::getpid()) {
    new std::shared_ptr<State>(std::move(state_));
    state_ = std::make_shared<State>();
  }
  State& state = *state_;
  if (!state.checked) {
    state.checked = true;
    // Publish may need /proc to name a file; without it, never start one.
    state.proc = ::access("/proc/self/fd", X_OK) == 0;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) state.softLimit = limit.rlim_cur;
  }
  if (!state.proc || path == state.noUnnamedFiles || !RoomForOneMore(state)) {
    return IoResult::Success();
  }
  // The files of one folder share its descriptor; it closes with the last.
  std::shared_ptr<const Folder> folder = state.folders[path].lock();
  if (!folder) {
    std::erase_if(state.folders, [](const auto& entry) { return entry.second.expired(); });
    UniqueFd opened(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0) return IoResult::Success();
    // Whether the folder's file system has unnamed files is known only on
    // trying, which a worker must not be the first to do: a refusal, in
    // whichever way, leaves the named temporaries, which report any real
    // failure.
    if (UniqueFd probe(::openat(opened.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        probe.get() < 0) {
      state.noUnnamedFiles = path;
      return IoResult::Success();
    }
    folder = std::make_shared<const Folder>(Folder{std::move(opened), path});
    state.folders[path] = folder;
  }
  out = std::make_unique<File>(state_, std::move(folder));
  return IoResult::Success();
}

#else

struct UnnamedFiles::State {};

UnnamedFiles::UnnamedFiles() = default;
UnnamedFiles::~UnnamedFiles() = default;

IoResult UnnamedFiles::Create(const std::string&, std::unique_ptr<UnnamedFile>& out) {
  out.reset();
  return IoResult::Success();
}

#endif

}  // namespace vialtrex
