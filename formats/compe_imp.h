// CompeGPS map calibration (.imp): its recognition test, its reader into
// a Calibration, and the writer that makes one from an OziExplorer map.
#pragma once

#include <string_view>
#include <vector>

#include "core/paths.h"
#include "core/workspace.h"
#include "formats/calibration.h"

namespace vialtrex {

bool IsCompeImp(std::string_view first, std::string_view second);
CalibrationRead ReadCompeImpLines(const std::vector<std::string_view>& lines);
// The reason the loaded .imp cannot be converted; empty when it can.
std::string CompeImpRefusal(const Workspace& ws);
// Writes Compe/<name>.imp from the loaded OziExplorer map, with its image.
void WriteCompeImpFromOzi(Workspace& ws, const PathParts& source);

void WriteCompeImp(Workspace& ws, const PathParts& source, const Calibration& calibration);

}  // namespace vialtrex
