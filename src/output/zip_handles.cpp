#include "output/zip_handles.h"

#include <unistd.h>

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
