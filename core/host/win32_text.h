// UTF-8 in the program, UTF-16 at the Win32 calls: the conversions, and the
// system's reason for a failure in the user's language.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vialtrex::win32 {

// False when `text` is no valid UTF-8, which no Windows name can come from.
inline bool Widen(std::string_view text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return false;
  wide.resize(static_cast<std::size_t>(size));
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), size);
  return true;
}

inline std::string Narrow(std::wstring_view wide) {
  std::string text;
  if (wide.empty()) return text;
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (size <= 0) return text;
  text.resize(static_cast<std::size_t>(size));
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  return text;
}

// FormatMessageW with no language asked for falls back from the thread's
// to the user's and then the system's language.
inline std::string SystemReason(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD size = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring_view text(buffer, size);
  // The system's texts end with a full stop and a line end; the program's
  // messages put the reason at the end of a line of their own.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.remove_suffix(1);
  }
  std::string reason = Narrow(text);
  if (buffer != nullptr) ::LocalFree(buffer);
  if (reason.empty()) reason = "error " + std::to_string(error) + " de Windows";
  return reason;
}

}  // namespace vialtrex::win32
