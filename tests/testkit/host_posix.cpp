/*
 * Hides a test file by a leading dot, and returns the dotted name.
 */
#include "testkit/temp_folder.h"

namespace vialtrex::testing {

std::string WriteHidden(const TempFolder& folder, const std::string& name,
                        const std::string& bytes) {
  folder.Write("." + name, bytes);
  return "." + name;
}

}  // namespace vialtrex::testing
