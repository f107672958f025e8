#pragma once

#include <QtGlobal>

// Limits the address space of the test's process (RLIMIT_AS) to what it uses
// now plus `headroom` bytes while the object lives, so that work which would
// take gigabytes fails its allocations there instead of swapping the machine
// (a null QImage, std::bad_alloc, or a crash that fails the test). The limit
// before comes back when it goes.
//
// AddressSanitizer reserves terabytes of address space for its shadow
// memory, so under it no limit is set (Active() is false): the test's work
// still runs and its results are still checked, only without the limit.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(qint64 headroom);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool Active() const { return active_; }

private:
    bool active_ = false;
    quint64 savedSoft_ = 0;
};
