// What the host decides besides its files: how bytes read from a file
// become part of a file name, which names it refuses, and the process's
// arguments and console. One implementation per host, next to its
// file-system layer.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vialtrex {

// `bytes` from a converted file (Windows-1252 text) as they go into a file
// name. Where names are bytes they stay as they are; where names are
// Unicode they are decoded, so that route "Ñ" of Ruta.rte names
// "Ruta_RÑ.rte".
std::string HostNamePiece(std::string_view bytes);

// Why `piece`, standing for a name of its own, may not be used for a file
// on this host: a separator or a control character anywhere, and on
// Windows also the characters it reserves, a final dot or blank, or a
// device name. Empty when it may.
std::string HostNameProblem(std::string_view piece);

// This process's number, which the names of its temporary files carry so
// that a later run can tell those of a process that no longer runs.
unsigned long HostProcessId();

// The command line's arguments after the program's name, in UTF-8.
std::vector<std::string> HostArguments(int argc, char* argv[]);

// Standard output and standard error, taking UTF-8 text and showing it
// right in the user's console; also prepares the system's failure reasons
// to come in the user's language.
struct HostConsole {
  std::ostream& out;
  std::ostream& err;
};
HostConsole OpenHostConsole();

}  // namespace vialtrex
