// The POSIX side of core/host.h: names are bytes, arguments are bytes.
#include <unistd.h>

#include <clocale>
#include <iostream>

#include "core/host.h"

namespace vialtrex {

std::string HostNamePiece(std::string_view bytes) { return std::string(bytes); }

// A backslash is refused too: the same file may be converted again on
// Windows, where it would lead out of the output folder.
std::string HostNameProblem(std::string_view piece) {
  for (const char c : piece) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) {
      return "contiene una barra o un carácter de control";
    }
  }
  return {};
}

unsigned long HostProcessId() { return static_cast<unsigned long>(::getpid()); }

std::vector<std::string> HostArguments(int argc, char* argv[]) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

HostConsole OpenHostConsole() {
  // The system's reasons for a failure (strerror) come in the user's
  // language and in the user's character set, so that accented letters
  // reach the terminal whole. Only these two categories are taken from the
  // user: the numbers the converter writes must not follow the user's
  // decimal comma, and nothing else it does depends on the locale.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  return {std::cout, std::cerr};
}

}  // namespace vialtrex
