// The word the window says after every command: what was recognised, how
// many routes and points, how many files were written and where, and what
// was passed over. Built from the results the conversion hands back.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "conversion/report.h"

namespace vialtrex::ui {

struct CommandReport : CommandAccount {
  bool nothingChosen = false;  // the dialog was cancelled
  // A folder, or several dropped files: the files' own warnings are
  // gathered here instead of a box each.
  bool batch = false;
  std::size_t failures = 0;  // folders, copies and outputs not made
};

// One or two lines of Spanish.
QString StatusText(const CommandReport& report);
// The longer account for the hint: the folders written and each file
// passed over, by name.
QString StatusDetails(const CommandReport& report);
// The folder "Abrir carpeta" opens: where the last converted file's
// outputs for the other program went. Empty when nothing was written.
std::string OutputFolder(const CommandReport& report);

}  // namespace vialtrex::ui
