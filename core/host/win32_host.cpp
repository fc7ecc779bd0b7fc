// The Windows side of core/host.h: names are UTF-16, so bytes read from a
// file are decoded as Windows-1252 on their way into one; the arguments
// come from the wide command line and the console is written in UTF-16.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <array>
#include <iostream>
#include <streambuf>

#include "core/host.h"
#include "core/host/win32_text.h"

namespace vialtrex {

namespace {

// Names Windows takes for devices whatever extension follows, in any case.
// The digits include the superscripts ¹²³ (UTF-8), which it counts too.
bool IsDeviceName(std::string_view piece) {
  std::string stem(piece.substr(0, piece.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$") {
    return true;
  }
  if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) {
    return false;
  }
  const std::string_view digit = std::string_view(stem).substr(3);
  return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
         digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

std::string HostNamePiece(std::string_view bytes) {
  if (bytes.empty()) return {};
  // The system's own table, so that the name shows each byte as the
  // converted file's program shows it.
  const int size =
      ::MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  ::MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
  return win32::Narrow(wide);
}

std::string HostNameProblem(std::string_view piece) {
  for (const char c : piece) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) {
      return "contiene una barra o un carácter de control";
    }
    if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos) {
      return std::string("contiene «") + c + "», que Windows no admite en un nombre de fichero";
    }
  }
  if (!piece.empty() && (piece.back() == '.' || piece.back() == ' ')) {
    return "acaba en punto o en blanco, que Windows quita del nombre";
  }
  if (IsDeviceName(piece)) return "es el nombre de un dispositivo de Windows";
  return {};
}

unsigned long HostProcessId() { return ::GetCurrentProcessId(); }

std::vector<std::string> HostArguments(int, char*[]) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(win32::Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

namespace {

// UTF-8 text to a standard handle: a console gets it in UTF-16, whatever
// its code page; a file or a pipe gets the bytes, with CR LF line ends as
// every Windows program writes them.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(DWORD which) : handle_(::GetStdHandle(which)) {
    DWORD mode = 0;
    console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
               ::GetConsoleMode(handle_, &mode) != 0;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (Flush(false) != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return Flush(true); }

 private:
  // Writes what is buffered, but keeps back the start of a character whose
  // other bytes have not come yet, unless `all`.
  int Flush(bool all) {
    std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    std::size_t keep = all ? 0 : IncompleteTail(text);
    const bool ok = Send(text.substr(0, text.size() - keep));
    std::copy(pptr() - keep, pptr(), buffer_.data());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(keep));
    return ok ? 0 : -1;
  }

  static std::size_t IncompleteTail(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
      const auto c = static_cast<unsigned char>(text[text.size() - back]);
      if ((c & 0xC0) != 0x80) {
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
      }
    }
    return 0;
  }

  bool Send(std::string_view text) {
    if (text.empty() || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return true;
    if (console_) {
      std::wstring wide;
      if (!win32::Widen(text, wide)) wide = std::wstring(text.begin(), text.end());
      DWORD written = 0;
      return ::WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr) != 0;
    }
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
    DWORD written = 0;
    return ::WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) != 0;
  }

  HANDLE handle_;
  bool console_ = false;
  std::array<char, 4096> buffer_{};
};

}  // namespace

HostConsole OpenHostConsole() {
  // Alive to the end of the program, flushed by std::endl or at exit.
  static ConsoleBuffer outBuffer(STD_OUTPUT_HANDLE);
  static ConsoleBuffer errBuffer(STD_ERROR_HANDLE);
  static std::ostream out(&outBuffer);
  static std::ostream err(&errBuffer);
  err.setf(std::ios::unitbuf);
  return {out, err};
}

}  // namespace vialtrex
