/*
 * Lowers the soft RLIMIT_AS to the address space in use plus a headroom while the object lives,
 * and sets the saved soft value back when it is destroyed. The size in use comes from
 * /proc/self/statm.
 */
#include "support/address_space_limit.h"

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The process's address space now, in bytes; 0 when it cannot be read.
quint64 AddressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    const quint64 pages = fields.value(0).toULongLong(&ok);
    // The first statm field counts pages: 1000 pages of 4096 bytes give 4096000 bytes.
    return ok ? pages * quint64(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

AddressSpaceLimit::AddressSpaceLimit(qint64 headroom) {
#if defined(__SANITIZE_ADDRESS__)
    Q_UNUSED(headroom);
#else
    rlimit limit{};
    const quint64 inUse = AddressSpaceInUse();
    if (inUse == 0 || getrlimit(RLIMIT_AS, &limit) != 0) return;
    const quint64 wanted = inUse + quint64(headroom);
    // A finite hard limit caps the soft one, so a wanted value above it leaves the object
    // inactive.
    if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) return;
    savedSoft_ = limit.rlim_cur;
    limit.rlim_cur = wanted;
    active_ = setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

AddressSpaceLimit::~AddressSpaceLimit() {
    if (!active_) return;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = savedSoft_;
    setrlimit(RLIMIT_AS, &limit);
}
