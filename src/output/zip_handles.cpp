/*
 * Owns descriptors that close themselves, reads at an offset until the length is met, and turns a
 * libzip error record into the program's FailureCause. CauseOfZipError uses the errno carried in
 * the record first, and maps libzip's own code only when there is none; an unmapped code keeps its
 * name as the cause's detail.
 */
#include "output/zip_handles.h"

#include <unistd.h>

#include <cerrno>
#include <iterator>

FileDescriptor::~FileDescriptor() {
    Reset();
}

void FileDescriptor::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool FileDescriptor::Close() {
    if (fd_ < 0) return true;
    // fd_ is cleared before the close, so the destructor never closes the same descriptor again,
    // even when close reports a failure.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

ssize_t ReadAt(int fd, void* into, uint64_t length, uint64_t offset) {
    auto* bytes = static_cast<unsigned char*>(into);
    uint64_t done = 0;
    while (done < length) {
        // Each pread asks only for what is still missing, at offset+done; a return of 0 ends the
        // loop, so asking for 100 bytes where only 60 remain returns 60.
        const ssize_t got = ::pread(fd, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<uint64_t>(got);
    }
    return static_cast<ssize_t>(done);
}

namespace {

// The name of one of libzip's error codes, as its header spells it.
QString ZipErrorName(int code) {
    static const char* const kNames[] = {
        "ZIP_ER_OK",          "ZIP_ER_MULTIDISK", "ZIP_ER_RENAME",   "ZIP_ER_CLOSE",
        "ZIP_ER_SEEK",        "ZIP_ER_READ",      "ZIP_ER_WRITE",    "ZIP_ER_CRC",
        "ZIP_ER_ZIPCLOSED",   "ZIP_ER_NOENT",     "ZIP_ER_EXISTS",   "ZIP_ER_OPEN",
        "ZIP_ER_TMPOPEN",     "ZIP_ER_ZLIB",      "ZIP_ER_MEMORY",   "ZIP_ER_CHANGED",
        "ZIP_ER_COMPNOTSUPP", "ZIP_ER_EOF",       "ZIP_ER_INVAL",    "ZIP_ER_NOZIP",
        "ZIP_ER_INTERNAL",    "ZIP_ER_INCONS",    "ZIP_ER_REMOVE",   "ZIP_ER_DELETED",
        "ZIP_ER_ENCRNOTSUPP", "ZIP_ER_RDONLY",    "ZIP_ER_NOPASSWD", "ZIP_ER_WRONGPASSWD",
        "ZIP_ER_OPNOTSUPP",   "ZIP_ER_INUSE",     "ZIP_ER_TELL",     "ZIP_ER_COMPRESSED_DATA",
        "ZIP_ER_CANCELLED"};
    // Codes index the table directly: 7 gives "ZIP_ER_CRC", while a negative code or one past the
    // table, say 40, gives "ZIP_ER 40".
    if (code >= 0 && code < static_cast<int>(std::size(kNames))) return QString::fromLatin1(kNames[code]);
    return QStringLiteral("ZIP_ER %1").arg(code);
}

}  // namespace

FailureCause CauseOfZipError(const zip_error_t* error) {
    const int system = zip_error_code_system(error);
    // A system error wins over libzip's code: a ZIP_ER_READ carrying EIO becomes
    // CauseOfSystemError(EIO), not Other.
    if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0) return CauseOfSystemError(system);
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_OK:
            return {};
        case ZIP_ER_CRC:
        case ZIP_ER_ZLIB:
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF:
            return {FailureReason::DamagedEntry, {}};
        case ZIP_ER_NOZIP:
            return {FailureReason::NotAZip, {}};
        case ZIP_ER_COMPNOTSUPP:
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return {FailureReason::UnsupportedEntry, {}};
        case ZIP_ER_MEMORY:
            return {FailureReason::OutOfMemory, {}};
        case ZIP_ER_NOENT:
            return {FailureReason::NotFound, {}};
        default:
            return {FailureReason::Other, ZipErrorName(zip_error_code_zip(error))};
    }
}
