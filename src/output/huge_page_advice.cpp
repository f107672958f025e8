/*
 * Rounds a buffer inward to 2 MiB boundaries and hands that span to madvise as MADV_HUGEPAGE,
 * ignoring its result.
 */
#include "output/huge_page_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
}

void AdviseHugePages(void* data, std::size_t size) {
    // Only whole huge pages inside the buffer can be advised.
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Example: start 0x1F0000 and size 0x500000 give first 0x200000 and end 0x600000.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
