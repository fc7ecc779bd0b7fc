// The names the outputs of one command take, so that no output of the
// command replaces another one of it.
#pragma once

#include <string>
#include <string_view>

#include "core/paths.h"
#include "core/workspace.h"

namespace vialtrex {

// The path an output (or the copy) of `source` is written to: `folder` +
// `base` + `tail` ("Sierra" + ".wpt", "Sierra" + "_R1.rte"), as long as no
// other input of this command wrote that path. Inputs that share a base
// name (Sierra.rte and Sierra.wpt) would otherwise give one name to two
// outputs: the first keeps it, a later one adds its own extension after the
// base (Sierra_wpt.wpt, Sierra_wpt_R1.rte). When that name is taken too,
// the failure is reported and the result is empty: nothing is to be
// written. The same source named twice in a command keeps its names.
// Names that differ only in the case of their letters (ASCII and the
// Latin-1 capitals, such as Ñ) count as one.
std::string ClaimOutputName(Workspace& ws, const PathParts& source, const std::string& folder,
                            std::string_view base, std::string_view tail);

// Whether another input than `source` wrote `path` in this command.
bool TakenByAnotherInput(const Workspace& ws, const PathParts& source, const std::string& path);
// Whether `path` was claimed in this command for `source`.
bool ClaimedFor(const Workspace& ws, const PathParts& source, const std::string& path);

}  // namespace vialtrex
