// The names of the hidden temporaries an output is written to before it
// gets its own: ".vialtrex-<process>-<number>.tmp". The process in the
// name lets a later run tell those of a run stopped dead from those of a
// run still writing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vialtrex {

std::string TemporaryFileName(unsigned long process, std::uint64_t number);

// Whether `name` is such a name; if so, `process` is the one in it.
bool TemporaryOwner(std::string_view name, unsigned long& process);

}  // namespace vialtrex
