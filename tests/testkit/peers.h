// The peer programs the tests compare against (GPSBabel, GeographicLib's
// GeoConvert, xmllint). A packager's build without one still runs every
// other test: the peer's tests skip and say why. CI configures with
// VIALTREX_REQUIRE_PEERS, and there a missing peer fails instead, so that
// no check is skipped without notice.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vialtrex::testing {

// Whether the shell command `probe`, which runs the peer, succeeds.
inline bool PeerAvailable(const std::string& probe) {
  return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a program with its arguments as they are (each one quoted for the
// shell), its standard output thrown away; returns its exit status, or -1
// when it did not end by itself.
inline int RunProcess(const std::vector<std::string>& args) {
  std::string command;
  for (const std::string& arg : args) {
    command += '\'';
    for (const char c : arg) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "' ";
  }
  const int status = std::system((command + ">/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
