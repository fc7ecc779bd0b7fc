// The POSIX side of core/host.h: names are bytes, arguments are bytes.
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

std::vector<std::string> HostArguments(int argc, char* argv[]) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

HostConsole OpenHostConsole() {
  // strerror then speaks the user's language, as the rest of the messages
  // do; nothing else depends on the locale.
  std::setlocale(LC_MESSAGES, "");
  return {std::cout, std::cerr};
}

}  // namespace vialtrex
