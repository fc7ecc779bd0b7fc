// File names between Qt and the core. The core takes and gives UTF-8 with
// the host's separators on both hosts. QFile::encodeName would not do: on
// Windows it is the ANSI code page, which turns a name beyond it (Greek in
// a Spanish Windows) into question marks that name no file.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vialtrex::ui {

// A path from Qt (a dialog, a drop), whose separators are "/" on every
// host, as the core wants it.
std::string HostPath(const QString& path);

// A path or name from the core, for the screen.
QString ShownPath(std::string_view path);
// The last name of a path from the core (the file's), for the screen.
QString ShownName(const std::string& path);

}  // namespace vialtrex::ui
