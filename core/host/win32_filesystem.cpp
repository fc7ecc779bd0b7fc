// The Win32 implementation of the file-system layer. Paths arrive in UTF-8
// and become UTF-16 here only, for the wide calls.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <new>
#include <set>

#include "core/filesystem.h"
#include "core/host/win32_text.h"
#include "core/speed/large_pages.h"
#include "core/temporary_names.h"

namespace vialtrex {
namespace {

using win32::Narrow;
using win32::SystemReason;
using win32::Widen;

IoResult FromLastError() { return IoResult::Failure(SystemReason(::GetLastError())); }

IoResult NotUtf8() { return IoResult::Failure("el nombre no es UTF-8 válido"); }

// Whether `process` may still be writing its temporaries: it runs, and it
// is this program, not another that took its number. Where the system
// will not say, it may.
bool MayStillWrite(unsigned long process) {
  HANDLE opened = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                static_cast<DWORD>(process));
  if (opened == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  const std::unique_ptr<void, decltype(&::CloseHandle)> handle(opened, &::CloseHandle);
  // A process that has ended keeps its number while handles to it remain.
  if (::WaitForSingleObject(opened, 0) == WAIT_OBJECT_0) return false;
  std::wstring image(MAX_PATH, L'\0');
  DWORD size = static_cast<DWORD>(image.size());
  if (!::QueryFullProcessImageNameW(opened, 0, image.data(), &size)) return true;
  image.resize(size);
  const std::size_t slash = image.find_last_of(L"\\/");
  std::wstring name = image.substr(slash == std::wstring::npos ? 0 : slash + 1, 8);
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  return name == L"vialtrex";
}

// Handed out for every open file; closed once, whatever happens.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (!valid()) return true;
    const bool closed = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

class HandleOutputStream final : public OutputStream {
 public:
  explicit HandleOutputStream(HANDLE handle) : handle_(handle) {}

  IoResult Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!::WriteFile(handle_.get(), bytes.data(), chunk, &written, nullptr)) {
        return FromLastError();
      }
      if (written == 0) return IoResult::Failure(SystemReason(ERROR_WRITE_FAULT));
      bytes.remove_prefix(written);
    }
    return IoResult::Success();
  }

  IoResult Close() override {
    if (!handle_.Close()) return FromLastError();
    return IoResult::Success();
  }

 private:
  Handle handle_;
};

// Open for reading attributes only, following links, and shared every way,
// so the look disturbs no one.
Handle OpenToLook(const std::wstring& path) {
  return Handle(::CreateFileW(path.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

class HostFs final : public FileSystem {
 public:
  EntryKind Kind(const std::string& path) override {
    std::wstring wide;
    if (path.empty() || !Widen(path, wide)) return EntryKind::Missing;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
      // A device name (CON, NUL, COM1…) answers like a file; only a disk
      // file is one.
      return IsDiskFile(wide) ? EntryKind::RegularFile : EntryKind::Other;
    }
    // A link: what it leads to, or Missing when it leads nowhere.
    const Handle target = OpenToLook(wide);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!target.valid() || !::GetFileInformationByHandle(target.get(), &info)) {
      return EntryKind::Missing;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
    return ::GetFileType(target.get()) == FILE_TYPE_DISK ? EntryKind::RegularFile
                                                         : EntryKind::Other;
  }

  EntryIdentity Identify(const std::string& path) override {
    const EntryKind kind = Kind(path);
    if (kind == EntryKind::Missing) return {};
    std::wstring wide;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!Widen(path, wide)) return {kind};
    const Handle target = OpenToLook(wide);
    if (!target.valid() || !::GetFileInformationByHandle(target.get(), &info)) return {kind};
    return {kind, true, info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  }

  IoResult CreateFolder(const std::string& path) override {
    std::wstring wide;
    if (!Widen(path, wide)) return NotUtf8();
    if (!::CreateDirectoryW(wide.c_str(), nullptr)) return FromLastError();
    return IoResult::Success();
  }

  IoResult ReadFile(const std::string& path, std::string& content, std::uint64_t limit) override {
    content.clear();
    std::wstring wide;
    if (!Widen(path, wide)) return NotUtf8();
    // Others may read the file meanwhile, not write it, so it cannot
    // change while it is read.
    const Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) return FromLastError();
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
      return IoResult::Failure("no es un fichero normal");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return FromLastError();
    const auto bytes = static_cast<std::uint64_t>(size.QuadPart);
    if (bytes > limit) return IoResult::TooLarge(bytes);
    // The size passed the limit, yet the memory may still be missing.
    try {
      content.reserve(static_cast<std::size_t>(bytes));
      PreferLargePages(content.data(), content.capacity());
      char buffer[1 << 16];
      for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
          IoResult failure = FromLastError();
          content.clear();
          return failure;
        }
        if (got == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (content.size() + got > limit) {
          const std::uint64_t grown = content.size() + got;
          std::string().swap(content);
          return IoResult::TooLarge(grown);
        }
        content.append(buffer, got);
      }
    } catch (const std::bad_alloc&) {
      std::string().swap(content);
      return IoResult::TooLarge(bytes);
    }
    return IoResult::Success();
  }

  // What the system could commit to this process (memory and page file),
  // within the address space it has.
  std::uint64_t UsableMemory() override {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return UINT64_MAX;
    return std::min<std::uint64_t>(status.ullTotalPageFile, status.ullTotalVirtual);
  }

  IoResult CreateNew(const std::string& path, std::unique_ptr<OutputStream>& out) override {
    std::wstring wide;
    if (!Widen(path, wide)) return NotUtf8();
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return FromLastError();
    out = std::make_unique<HandleOutputStream>(handle);
    return IoResult::Success();
  }

  IoResult Rename(const std::string& from, const std::string& to) override {
    return Move(from, to, MOVEFILE_REPLACE_EXISTING);
  }

  // Without MOVEFILE_REPLACE_EXISTING the move itself refuses an existing
  // target, so no other writer can be overwritten between a check and it.
  IoResult RenameNoReplace(const std::string& from, const std::string& to) override {
    return Move(from, to, 0);
  }

  IoResult Remove(const std::string& path) override {
    std::wstring wide;
    if (!Widen(path, wide)) return NotUtf8();
    if (!::DeleteFileW(wide.c_str())) return FromLastError();
    return IoResult::Success();
  }

  // Windows has no flush of a whole volume short of administrator rights,
  // so each file is flushed on its own: one FlushFileBuffers per file.
  IoResult FlushFiles(const std::vector<std::string>& files) override {
    for (const std::string& file : files) {
      std::wstring wide;
      if (!Widen(file, wide)) return NotUtf8();
      const Handle handle(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!handle.valid()) return FromLastError();
      if (!::FlushFileBuffers(handle.get())) return FromLastError();
    }
    return IoResult::Success();
  }

  // The renames are in the folder's own entries. A file system that cannot
  // flush a folder through a handle (FAT, or a driver that refuses) answers
  // with one of the errors below; its renames are then as safe as it
  // makes them, and that is no failure of the conversion.
  IoResult FlushFolders(const std::vector<std::string>& folders) override {
    const std::set<std::string> distinct(folders.begin(), folders.end());
    for (const std::string& folder : distinct) {
      std::wstring wide;
      if (!Widen(folder, wide)) return NotUtf8();
      const Handle handle(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
      if (handle.valid() && ::FlushFileBuffers(handle.get())) continue;
      const DWORD error = ::GetLastError();
      if (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
          error == ERROR_INVALID_PARAMETER) {
        continue;
      }
      return IoResult::Failure(SystemReason(error));
    }
    return IoResult::Success();
  }

  void RemoveStaleTemporaries(const std::string& folder) override {
    std::wstring pattern;
    if (!Widen(folder, pattern)) return;
    const std::wstring start = pattern;
    pattern += L".vialtrex-*.tmp";
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    const std::unique_ptr<void, decltype(&::FindClose)> searching(search, &::FindClose);
    const unsigned long self = ::GetCurrentProcessId();
    do {
      unsigned long process = 0;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      if (!TemporaryOwner(Narrow(entry.cFileName), process) || process == self) continue;
      if (!MayStillWrite(process)) ::DeleteFileW((start + entry.cFileName).c_str());
    } while (::FindNextFileW(search, &entry));
  }

  // Hidden and system files are passed over here, as Explorer does and as
  // the POSIX layer passes over dotfiles.
  IoResult ListNames(const std::string& folder, std::vector<std::string>& names) override {
    names.clear();
    std::wstring pattern;
    if (!Widen(folder, pattern)) return NotUtf8();
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' &&
        pattern.back() != L':') {
      pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW entry{};
    // The basic level leaves out the short 8.3 names, which would let
    // "*.rte" find "x.rtex" as it does for the system's own search.
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return IoResult::Success();
      return FromLastError();
    }
    // Closed on every way out, an exception included.
    const std::unique_ptr<void, decltype(&::FindClose)> searching(search, &::FindClose);
    do {
      const std::wstring_view name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
      names.push_back(Narrow(name));
    } while (::FindNextFileW(search, &entry));
    const DWORD ended = ::GetLastError();
    if (ended != ERROR_NO_MORE_FILES) return IoResult::Failure(SystemReason(ended));
    return IoResult::Success();
  }

  std::string ExecutableFolder() override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) return CurrentFolder();
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    return Narrow(path);
  }

  std::string CurrentFolder() override {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size) return ".\\";
    folder.resize(length);
    if (folder.back() != L'\\') folder += L'\\';
    return Narrow(folder);
  }

 private:
  static bool IsDiskFile(const std::wstring& path) {
    const Handle file = OpenToLook(path);
    return file.valid() && ::GetFileType(file.get()) == FILE_TYPE_DISK;
  }

  // A virus scanner or an indexer that opens the new file just after it is
  // closed makes the move fail for a moment; a few short waits ride that
  // out, while a file that stays locked or read-only is still reported.
  static IoResult Move(const std::string& from, const std::string& to, DWORD flags) {
    std::wstring wideFrom, wideTo;
    if (!Widen(from, wideFrom) || !Widen(to, wideTo)) return NotUtf8();
    for (DWORD wait = 10;; wait *= 2) {
      if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags)) return IoResult::Success();
      const DWORD error = ::GetLastError();
      if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || wait > 80) {
        return IoResult::Failure(SystemReason(error));
      }
      ::Sleep(wait);
    }
  }
};

}  // namespace

FileSystem& HostFileSystem() {
  static HostFs host;
  return host;
}

}  // namespace vialtrex
