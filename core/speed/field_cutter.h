// The readers' field cutter: the fields NextField would cut, in one pass
// over the record without a copy. Kept apart because it exists for speed.
#pragma once

#include <cstddef>
#include <string_view>

namespace vialtrex {

// The first `count` fields of `line`, as `count` calls of NextField cut
// them: fields past the line's end are empty. True when every one of them
// ended at a comma, so that blanks added after the line would change none.
bool CutFields(std::string_view line, std::string_view* fields, std::size_t count);

}  // namespace vialtrex
