// The bytes as several route, waypoint and track files, converted by the command
// line one by one and then as folder batches.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = vialtrex::fuzz::RunOne(
      vialtrex::fuzz::Target::Convert, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "vialtrex: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
