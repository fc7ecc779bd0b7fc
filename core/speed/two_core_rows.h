// Formatting a file of hundreds of thousands of rows on both cores: the
// later half of the rows is formatted into memory on a second thread while
// the first half goes to the file, then follows it. The bytes are the same
// as one pass would write. Measured by the wpt200k case of `make bench`
// (the writer's formatting is about a quarter of that conversion).
#pragma once

#include <functional>

#include "core/output.h"

namespace vialtrex {

// Rows `first` to `last` - 1, each through `line`, which must only read
// what the rows are made of.
void FormatRows(LineSink& sink, int first, int last,
                const std::function<void(int row, LineSink& sink)>& line);

}  // namespace vialtrex
