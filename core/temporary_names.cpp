/*
 * Builds the names of temporaries and reads the process number back out of them, both ways from
 * one start and end.
 */
#include "core/temporary_names.h"

namespace vialtrex {

namespace {
constexpr std::string_view kStart = ".vialtrex-", kEnd = ".tmp";
}  // namespace

std::string TemporaryFileName(unsigned long process, std::uint64_t number) {
  return std::string(kStart) + std::to_string(process) + "-" + std::to_string(number) +
         std::string(kEnd);
}

bool TemporaryOwner(std::string_view name, unsigned long& process) {
  if (name.size() <= kStart.size() + kEnd.size() || name.substr(0, kStart.size()) != kStart ||
      name.substr(name.size() - kEnd.size()) != kEnd) {
    return false;
  }
  name = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  const std::size_t dash = name.find('-');
  // Nine digits at most keep the process within 32 bits.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || dash > 9) {
    return false;
  }
  // From here on `process` changes even if a later byte, such as a second dash, makes the result
  // false.
  process = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return false;
    if (i < dash) process = process * 10 + static_cast<unsigned long>(name[i] - '0');
  }
  return true;
}

}  // namespace vialtrex
