#include "output/zip_handles.h"

#include <unistd.h>

#include <cerrno>

FileDescriptor::~FileDescriptor() {
    Reset();
}

void FileDescriptor::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool FileDescriptor::Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

ssize_t ReadAt(int fd, void* into, uint64_t length, uint64_t offset) {
    auto* bytes = static_cast<unsigned char*>(into);
    uint64_t done = 0;
    while (done < length) {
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

FailureCause CauseOfZipError(const zip_error_t* error) {
    const int system = zip_error_code_system(error);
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
        default: {
            zip_error_t copy;
            zip_error_init(&copy);
            zip_error_set(&copy, zip_error_code_zip(error), system);
            FailureCause cause{FailureReason::Other, QString::fromUtf8(zip_error_strerror(&copy))};
            zip_error_fini(&copy);
            return cause;
        }
    }
}
