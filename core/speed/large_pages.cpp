/*
 * Narrows a buffer to the large pages wholly inside it and advises the kernel on those alone;
 * elsewhere it does nothing.
 */
#include "core/speed/large_pages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vialtrex {

void PreferLargePages(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kPage = kLargePage;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // Start rounds up and end down, to stay inside the buffer: 1 MiB to 5 MiB becomes 2 to 4 MiB.
  const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = (begin + size) & ~(kPage - 1);
  // Without a whole page inside, last - first would be zero or wrap around.
  if (data == nullptr || last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace vialtrex
