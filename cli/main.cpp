#include <clocale>
#include <iostream>

#include "cli/convert.h"

int main(int argc, char* argv[]) {
  // The system's reasons for a failure (strerror) come in the user's
  // language and in the user's character set, so that accented letters
  // reach the terminal whole. Only these two categories are taken from the
  // user: the numbers the converter writes must not follow the user's
  // decimal comma, and nothing else it does depends on the locale.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  return vialtrex::RunConvert(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                              std::cerr);
}
