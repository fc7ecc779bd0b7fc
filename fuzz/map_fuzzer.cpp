// The bytes as a calibrated map: both calibration readers and both writers,
// whichever the first line names, and what the map pane reads of them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = vialtrex::fuzz::RunOne(
      vialtrex::fuzz::Target::Map, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "vialtrex: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
