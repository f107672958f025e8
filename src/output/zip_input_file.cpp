/*
 * Serves an archive file to libzip as a read-only function source. The constructor opens the file
 * and takes its size from fstat, and the static Callback routes each command to Handle on the
 * object passed as state. All bytes come through Read, which uses pread at the given offset.
 * Because libzip's reads and ReadExactly share Read, the first failed read's errno is kept
 * whichever caller hit it, while error_ holds what libzip fetches with ZIP_SOURCE_ERROR.
 */
#include "output/zip_input_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

ZipInputFile::ZipInputFile(const QString& path)
    : file_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
    zip_error_init(&error_);
    struct stat info {};
    // Both a failed open and a failed fstat leave errno for OpenError; the reset keeps IsOpen
    // false when open worked but fstat did not.
    if (!file_.IsOpen() || ::fstat(file_.get(), &info) != 0) {
        openError_ = errno;
        file_.Reset();
        return;
    }
    size_ = static_cast<uint64_t>(info.st_size);
}

ZipInputFile::~ZipInputFile() {
    zip_error_fini(&error_);
}

zip_source_t* ZipInputFile::NewSource(zip_error_t* error) {
    return zip_source_function_create(&ZipInputFile::Callback, this, error);
}

zip_int64_t ZipInputFile::Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ZipInputFile*>(state)->Handle(data, length, command);
}

zip_int64_t ZipInputFile::Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        case ZIP_SOURCE_OPEN:
            position_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_int64_t got = Read(position_, data, length);
            if (got > 0) position_ += static_cast<uint64_t>(got);
            return got;
        }
        case ZIP_SOURCE_SEEK: {
            // libzip resolves the seek arguments against the file size, so SEEK_END with -22 on a
            // 1000-byte file gives 978; a result outside the file sets error_.
            const zip_int64_t to = zip_source_seek_compute_offset(position_, size_, data, length, &error_);
            if (to < 0) return -1;
            position_ = static_cast<uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(position_);
        case ZIP_SOURCE_STAT: {
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            if (!stat) return -1;
            zip_stat_init(stat);
            stat->valid = ZIP_STAT_SIZE;
            stat->size = size_;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;  // the file stays open as long as the object lives
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

zip_int64_t ZipInputFile::Read(uint64_t offset, void* into, uint64_t length) {
    const ssize_t got = ReadAt(file_.get(), into, length, offset);
    if (got >= 0) return got;
    const int error = errno;
    // Only the first failure is kept, so a later error cannot hide the one that came first.
    if (readError_ == 0) readError_ = error;
    zip_error_set(&error_, ZIP_ER_READ, error);
    return -1;
}

bool ZipInputFile::ReadExactly(uint64_t offset, void* into, uint64_t length) {
    // A short count at the end of the file also fails here but leaves readError_ at 0, which is
    // how callers tell a truncated archive from a disk error.
    return Read(offset, into, length) == static_cast<zip_int64_t>(length);
}
