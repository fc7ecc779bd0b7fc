#pragma once

#include <QString>

namespace vialtrex::ui {

// The 48 lines of the help window, joined by line feeds.
QString HelpText();

}  // namespace vialtrex::ui
