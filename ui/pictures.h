// The window's pictures: the icon, the folder on the open buttons and the
// question mark on the help button.
#pragma once

#include <QIcon>

namespace vialtrex::ui {

// `name` is the picture's file name without ".svg": "vialtrex", "folder",
// "question".
QIcon Picture(const char* name);

}  // namespace vialtrex::ui
