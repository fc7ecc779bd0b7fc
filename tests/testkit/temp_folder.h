// A fresh folder under the system's temporary folder, removed afterwards.
// Paths are UTF-8 text with the host's separator, as the converter builds
// them; names given with "/" get the host's separator.
#pragma once

#include <filesystem>
#include <string>

namespace vialtrex::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // With its trailing separator.
  const std::string& path() const { return path_; }

  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void MakeFolder(const std::string& name) const;

 private:
  std::string path_;
};

// Writes a file that the host counts as hidden: a dotfile, or on Windows a
// file with the hidden attribute. Returns the name it was given.
std::string WriteHidden(const TempFolder& folder, const std::string& name,
                        const std::string& bytes);

// "/" replaced by the host's separator.
std::string Native(std::string path);

// Between the converter's UTF-8 paths and the standard library's, which
// on Windows would otherwise go through the ANSI code page.
std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Lines joined with CR LF, each ended by one, as every output file is.
std::string CrLf(std::initializer_list<std::string> lines);

}  // namespace vialtrex::testing
