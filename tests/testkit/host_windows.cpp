/*
 * Writes a test file and then sets its hidden attribute, so the name stays as given; a failure
 * marks the test failed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "testkit/temp_folder.h"

namespace vialtrex::testing {

std::string WriteHidden(const TempFolder& folder, const std::string& name,
                        const std::string& bytes) {
  const std::string path = folder.Write(name, bytes);
  EXPECT_TRUE(::SetFileAttributesW(FsPath(path).c_str(), FILE_ATTRIBUTE_HIDDEN)) << path;
  return name;
}

}  // namespace vialtrex::testing
