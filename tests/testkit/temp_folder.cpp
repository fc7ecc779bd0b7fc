/*
 * Gives a test its own folder on disk and deletes it with its contents when the object dies. path_
 * ends in the separator, so names are joined to it by plain concatenation, and FsPath turns the
 * joined UTF-8 text into a library path for the filesystem calls.
 */
#include "testkit/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/filesystem.h"

namespace vialtrex::testing {

namespace stdfs = std::filesystem;

TempFolder::TempFolder() {
  const stdfs::path base = stdfs::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const stdfs::path candidate = base / ("vialtrex-" + std::to_string(random() % 1000000000));
    std::error_code error;
    // create_directory returns false for a folder that already exists, so only one made here is
    // adopted, and later deleted; a taken name costs one of the 100 attempts.
    if (stdfs::create_directory(candidate, error)) path_ = Utf8(candidate) + kSeparator;
  }
  if (path_.empty()) ADD_FAILURE() << "no temporary folder could be made";
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken away the folder's own permissions, which would stop the deletion. The
  // error_code overloads keep filesystem errors from throwing out of a destructor.
  stdfs::permissions(FsPath(path_), stdfs::perms::owner_all, stdfs::perm_options::add, ignored);
  stdfs::remove_all(FsPath(path_), ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = path_ + Native(name);
  WriteBytes(path, bytes);
  return path;
}

std::string TempFolder::Read(const std::string& name) const { return ReadBytes(path_ + name); }

bool TempFolder::Exists(const std::string& name) const {
  return stdfs::exists(FsPath(path_ + name));
}

void TempFolder::MakeFolder(const std::string& name) const {
  stdfs::create_directories(FsPath(path_ + name));
}

std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = kSeparator;
  }
  return path;
}

stdfs::path FsPath(const std::string& utf8) {
  return stdfs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const stdfs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  std::ostringstream bytes;
  // A missing file gives an empty string, just as an empty one does.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps Windows from turning "\n" into "\r\n" and so doubling the CR.
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string CrLf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace vialtrex::testing
