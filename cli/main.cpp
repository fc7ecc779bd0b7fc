/*
 * Gives RunConvert the host's arguments and streams and returns its code.
 */
#include "cli/convert.h"
#include "core/host.h"

int main(int argc, char* argv[]) {
  const vialtrex::HostConsole console = vialtrex::OpenHostConsole();
  return vialtrex::RunConvert(vialtrex::HostArguments(argc, argv), console.out, console.err);
}
