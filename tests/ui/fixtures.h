// Small input files for the window tests, written into a fresh folder.
#pragma once

#include <QString>
#include <string>

namespace vialtrex::ui_testing {

// Two routes, the second point named with a Windows-1252 "ñ".
extern const std::string kOziRoute;
extern const std::string kOziWaypoints;

std::string Utf8Path(const QString& path);
void WriteFile(const QString& path, const std::string& bytes);

}  // namespace vialtrex::ui_testing
