/*
 * Reports the memory the process holds once the allocator has returned what it can: resident bytes
 * from /proc/self/status, and heap bytes in use only under glibc.
 */
#include "support/heap_bytes.h"

#include <QByteArray>
#include <QFile>

#ifdef DOKARIUM_MIMALLOC
#include <mimalloc.h>
#else
#include <malloc.h>
#endif

namespace {

std::size_t ResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // The VmRSS line gives a count in kB, so 5120 becomes 5242880 bytes; the result is 0 when the
    // file cannot be opened or has no such line.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toULongLong() * 1024;
    return 0;
}

}  // namespace

HeldMemory MemoryHeld() {
    HeldMemory held;
#ifdef DOKARIUM_MIMALLOC
    mi_collect(true);
#else
    malloc_trim(0);
    held.inUse = mallinfo2().uordblks;
#endif
    held.resident = ResidentBytes();
    return held;
}

const char* HeapAllocatorName() {
#ifdef DOKARIUM_MIMALLOC
    return "mimalloc";
#else
    return "glibc";
#endif
}
