// Large memory pages for large buffers.
#pragma once

#include <cstddef>

namespace vialtrex {

// Asks the host to back the whole 2 MiB pages inside a buffer that has not
// been touched yet with large pages. Where every first touch of a small
// page is costly (virtual machines above all), a file of a few hundred
// thousand points then loads several times faster. Only a hint: nothing
// changes where the host has no such pages.
void PreferLargePages(void* data, std::size_t size);

}  // namespace vialtrex
