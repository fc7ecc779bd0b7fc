// The host file system with chosen calls made to fail, as a full disk, a
// read-only folder or a vanished file would.
#pragma once

#include <functional>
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
  ListNames
};

class FailingFileSystem final : public FileSystem {
 public:
  // Returns true when `call` on `path` must fail.
  using Rule = std::function<bool(Call call, const std::string& path)>;

  explicit FailingFileSystem(Rule rule, std::string reason = "disco lleno");

  EntryKind Kind(const std::string& path) override;
  IoResult CreateFolder(const std::string& path) override;
  IoResult ReadFile(const std::string& path, std::string& content) override;
  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override;
  IoResult Rename(const std::string& from, const std::string& to) override;
  IoResult RenameNoReplace(const std::string& from, const std::string& to) override;
  IoResult Remove(const std::string& path) override;
  void NarrowPermissions(const std::string& path, const std::string& like) override;
  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override;
  std::string ExecutableFolder() override;
  std::string CurrentFolder() override;

 private:
  bool Fails(Call call, const std::string& path) const;
  Rule rule_;
  std::string reason_;
  FileSystem& host_;
};

}  // namespace vialtrex::testing
