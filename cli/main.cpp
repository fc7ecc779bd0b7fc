#include <clocale>
#include <iostream>

#include "cli/convert.h"

int main(int argc, char* argv[]) {
  // The system's reasons for a failure (strerror) then come in the user's
  // language, as the rest of the messages do; nothing else depends on it.
  std::setlocale(LC_MESSAGES, "");
  return vialtrex::RunConvert(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                              std::cerr);
}
