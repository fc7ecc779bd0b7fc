// Formatting a file of hundreds of thousands of rows on several cores: the
// rows are cut into parts that helper threads format into memory while
// this thread hands the finished ones to the file in order, formatting a
// part itself when no helper has taken it yet. The bytes are the same as
// one pass would write. Measured by the wpt200k case of `make bench`.
#pragma once

#include <functional>

#include "core/output.h"

namespace vialtrex {

// Rows `first` to `last` - 1, each through `line`, which may be called on
// several threads at once and so must only read what the rows are made
// of. What it throws reaches the caller once every thread has stopped.
void FormatRows(LineSink& sink, int first, int last,
                const std::function<void(int row, LineSink& sink)>& line);

}  // namespace vialtrex
