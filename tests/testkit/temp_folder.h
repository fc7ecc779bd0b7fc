// A fresh folder under the system's temporary folder, removed afterwards.
#pragma once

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

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Lines joined with CR LF, each ended by one, as every output file is.
std::string CrLf(std::initializer_list<std::string> lines);

}  // namespace vialtrex::testing
