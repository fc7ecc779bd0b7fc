// What the XML document formats (GPX, KML) read before it becomes table
// rows: waypoints and routes with their texts in UTF-8 as read, turned
// into the point and route tables the same way for every such format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"

namespace vialtrex {

struct DocumentPoint {
  std::string name, cmt, desc, ele, time;  // UTF-8 as read
  std::string latitude, longitude;
  bool positioned = false;

  // Emptied for the next point, keeping the room of its texts: a track of
  // a million points then allocates nothing for them.
  void Clear() {
    for (std::string* text : {&name, &cmt, &desc, &ele, &time, &latitude, &longitude}) {
      text->clear();
    }
    positioned = false;
  }
};

struct DocumentRoute {
  std::string name, cmt, desc;
  std::vector<DocumentPoint> points;
};

// Digits beyond these say nothing a GPS could measure; the text is cut,
// so that a track point's texts always fit its store.
constexpr std::size_t kMaxNumberText = 40;

// A decimal number with no more than kMaxNumberText characters, cut in
// its decimals when longer; empty when it is no decimal number or out of
// range (`limit` 0: no range). A part of `text`.
std::string_view NumberText(std::string_view text, int limit);

// Windows-1252 for the cells: line ends and tabs become blanks, and so
// do commas, which end a field in the OziExplorer files. Never cut. The
// characters without a Windows-1252 form are counted in `replaced`.
std::string CellText(std::string_view utf8, std::size_t& replaced);

// Waypoints first, then the points of each route, numbered from 1 as the
// routes are; a route's points carry its number in column 1. Unnamed
// points are named, the datum is WGS 84. The tables must be empty.
void FillDocumentTables(Workspace& ws, const std::vector<DocumentPoint>& waypoints,
                        const std::vector<DocumentRoute>& routes, std::size_t& replaced);

}  // namespace vialtrex
