#pragma once

#include <cstddef>

// Asks the system to back a large buffer about to be filled (a scanned page:
// tens of megabytes) with huge pages, so that filling it costs a few dozen
// page faults instead of thousands. Only a hint: nothing changes where the
// system does not offer them.
void AdviseHugePages(void* data, std::size_t size);
