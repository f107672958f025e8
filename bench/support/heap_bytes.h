#pragma once

#include <cstddef>

// What the process holds in memory, each figure taken after the allocator
// has given back to the system what it could.
struct HeldMemory {
    std::size_t resident = 0;  // resident bytes (VmRSS): what the user pays
    std::size_t inUse = 0;     // bytes of the heap blocks in use; 0 when the
                               // allocator does not tell (mimalloc)
};
HeldMemory MemoryHeld();

// The allocator the program is linked with ("mimalloc" or "glibc").
const char* HeapAllocatorName();
