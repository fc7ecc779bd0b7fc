// The readers and writers of the four file formats. Each reader fills the
// workspace's tables and boxes from its lines and then runs the writers of
// the other formats; each writer reads the tables back cell by cell.
#pragma once

#include "core/workspace.h"

namespace vialtrex {

void ReadOziRoute(Workspace& ws);
void WriteOziRoutes(Workspace& ws);

void ReadOziWaypoints(Workspace& ws);
void WriteOziWaypoints(Workspace& ws);

void ReadCompeRoute(Workspace& ws);
void WriteCompeRoutes(Workspace& ws);

void ReadCompeWaypoints(Workspace& ws);
void WriteCompeWaypoints(Workspace& ws);

}  // namespace vialtrex
