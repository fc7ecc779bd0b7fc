// The peer programs the tests compare against (GPSBabel, GeographicLib's
// GeoConvert, xmllint). A packager's build without one still runs every
// other test: the peer's tests skip and say why. CI configures with
// VIALTREX_REQUIRE_PEERS, and there a missing peer fails instead, so that
// no check is skipped without notice.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vialtrex::testing {

// Whether the shell command `probe`, which runs the peer, succeeds.
inline bool PeerAvailable(const std::string& probe) {
  return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace vialtrex::testing

// In a test body or SetUp.
#define VIALTREX_NEED_PEER(name, probe)                                            \
  if (!::vialtrex::testing::PeerAvailable(probe)) {                                \
    if (VIALTREX_REQUIRE_PEERS) {                                                  \
      FAIL() << name << " is missing and VIALTREX_REQUIRE_PEERS is on: "           \
             << "run scripts/install-deps.sh --test";                              \
    }                                                                              \
    GTEST_SKIP() << name << " is not installed (" << probe << " failed): skipped"; \
  }
