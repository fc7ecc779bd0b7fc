// The image of a calibrated map, which goes wherever its calibration goes.
#pragma once

#include <string>
#include <string_view>

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

// The image's name as it stands in `folder` (with its trailing separator),
// found by `name` (a bare name), else by that name in any case; empty when
// it is not there.
std::string FindMapImage(FileSystem& fs, const std::string& folder, const std::string& name);

// Copies the image a calibration names from beside `source` into
// `subfolder`, found by the name as written (a whole path from another
// machine counts by its last part), else by that name in any case. A
// warning names an image not found, and one that only OziExplorer opens
// when `forCompe`. Returns the bare name the written calibration gives.
std::string CopyMapImage(Workspace& ws, const PathParts& source, std::string_view subfolder,
                         std::string_view image, bool forCompe);

}  // namespace vialtrex
