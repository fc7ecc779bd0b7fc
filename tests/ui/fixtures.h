// Small input files for the window tests, written into a fresh folder.
#pragma once

#include <QString>
#include <string>

namespace vialtrex::ui_testing {

// Two routes, the second point named with a Windows-1252 "ñ".
extern const std::string kOziRoute;
extern const std::string kOziWaypoints;
// Three routes in the Sierra de Guadarrama, the README's picture.
extern const std::string kGuadarrama;
// Two points, with the long coordinates CompeGPS writes.
extern const std::string kCompeWaypoints;
// One track of two segments and three points.
extern const std::string kOziTrack;
// GPX 1.1 in UTF-8: two waypoints, a route of two points, and a track of
// two segments and three points.
extern const std::string kGpx;

std::string Utf8Path(const QString& path);
void WriteFile(const QString& path, const std::string& bytes);

}  // namespace vialtrex::ui_testing
