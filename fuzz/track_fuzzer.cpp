// The bytes as a track file, opened as the track command opens it: both track
// readers, whichever the content names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = vialtrex::fuzz::RunOne(
      vialtrex::fuzz::Target::Track, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "vialtrex: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
