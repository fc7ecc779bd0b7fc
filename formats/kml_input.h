// What the conversion table runs for a KML or KMZ input: the reading, with
// the reports a GPX input gets, and the outputs of a GPX input.
#pragma once

#include "core/workspace.h"
#include "formats/gpx_reader.h"

namespace vialtrex {

// Read the loaded content as a KML document, or as a zip holding one; a
// file of the format refused or holding nothing is reported in
// ws.Failures, and only a Read verdict leaves anything to write.
GpxVerdict ReadKmlFile(Workspace& ws);
GpxVerdict ReadKmzFile(Workspace& ws);

}  // namespace vialtrex
