// OziExplorer map calibration (.map): its recognition test, its reader
// into a Calibration, and the writer that makes one from a CompeGPS map.
#pragma once

#include <string_view>
#include <vector>

#include "core/paths.h"
#include "core/workspace.h"
#include "formats/calibration.h"

namespace vialtrex {

bool IsOziMap(std::string_view first, std::string_view second);
CalibrationRead ReadOziMapLines(const std::vector<std::string_view>& lines);
// The reason the loaded .map cannot be converted; empty when it can.
std::string OziMapRefusal(const Workspace& ws);
// Writes Ozi/<name>.map from the loaded CompeGPS map, with its image.
void WriteOziMapFromCompe(Workspace& ws, const PathParts& source);

void WriteOziMap(Workspace& ws, const PathParts& source, const Calibration& calibration);

}  // namespace vialtrex
