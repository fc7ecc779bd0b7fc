// The host file system with chosen calls made to fail, as a full disk, a
// read-only folder or a vanished file would.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "core/filesystem.h"

namespace vialtrex::testing {

enum class Call {
  Kind,
  CreateFolder,
  ReadFile,
  CreateNew,
  Write,
  Close,
  Rename,
  RenameNoReplace,
  Remove,
  ListNames,
  FlushFiles,     // asked once for each file of the flush, unnamed ones with their folder
  FlushFolders,   // asked once for each folder of the flush
  CreateUnnamed,  // with the folder
  Link,           // an unnamed file given its name, or a hidden one before its rename
};

class FailingFileSystem final : public FileSystem {
 public:
  // Returns true when `call` on `path` must fail.
  using Rule = std::function<bool(Call call, const std::string& path)>;

  // The rule is asked under a lock: the flushes run several at a time.
  explicit FailingFileSystem(Rule rule, std::string reason = "disco lleno");
  // Outputs go through the host's unnamed files, where it has them, rather
  // than named temporaries only.
  void UseUnnamedFiles() { unnamed_ = true; }

  EntryKind Kind(const std::string& path) override;
  EntryIdentity Identify(const std::string& path) override;
  IoResult CreateFolder(const std::string& path) override;
  IoResult ReadFile(const std::string& path, std::string& content, std::uint64_t limit) override;
  std::uint64_t UsableMemory() override;
  // As if the host had only this much memory to give (0: the host's own).
  void SetUsableMemory(std::uint64_t bytes) { memory_ = bytes; }
  // How many times FlushFiles and FlushFolders were called.
  int FileFlushes() const { return fileFlushes_; }
  int FolderFlushes() const { return folderFlushes_; }
  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override;
  IoResult CreateUnnamed(const std::string& folder, std::unique_ptr<UnnamedFile>& out) override;
  IoResult Rename(const std::string& from, const std::string& to) override;
  IoResult RenameNoReplace(const std::string& from, const std::string& to) override;
  IoResult Remove(const std::string& path) override;
  IoResult FlushFiles(const std::vector<std::string>& files) override;
  IoResult FlushFolders(const std::vector<std::string>& folders) override;
  void NarrowPermissions(const std::string& path, const std::string& like) override;
  void TakePermissions(const std::string& path, const std::string& like) override;
  void RemoveStaleTemporaries(const std::string& folder) override;
  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override;
  std::string ExecutableFolder() override;
  std::string CurrentFolder() override;

 private:
  bool Fails(Call call, const std::string& path) const;
  Rule rule_;
  std::string reason_;
  FileSystem& host_;
  std::uint64_t memory_ = 0;
  bool unnamed_ = false;
  mutable std::mutex mutex_;
  int fileFlushes_ = 0;
  int folderFlushes_ = 0;
};

}  // namespace vialtrex::testing
