#pragma once

#include "lang/failure_reason.h"

#include <zip.h>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <utility>

// The extended timestamp extra field ("UT", as zip and unzip write and read
// it): a flags byte, then with bit 0 set the modification time as seconds
// since 1970 in UTC (32 bits, little-endian). Unlike the DOS time it is
// exact to the second and independent of the time zone.
inline constexpr zip_uint16_t kExtendedTimestampField = 0x5455;
inline constexpr zip_uint8_t kExtendedTimestampHasModified = 0x01;

// Owners of libzip's handles. An archive that was closed successfully
// (zip_close) must be released from its owner, since zip_close frees it.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchivePtr = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

// A source not yet handed to an archive (zip_file_add takes it over on
// success; release it then).
struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

// A zip_error_t that is finalised when it goes out of scope.
class ZipError {
public:
    ZipError() { zip_error_init(&error_); }
    ~ZipError() { zip_error_fini(&error_); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;

    zip_error_t* get() { return &error_; }

private:
    zip_error_t error_;
};

// A file descriptor closed when it goes out of scope (unless released).
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Reset(int fd = -1);
    // Gives the descriptor up to another owner.
    int Release() { return std::exchange(fd_, -1); }
    // Closes now; false (errno set) when close itself reports an error.
    bool Close();

private:
    int fd_ = -1;
};

// Reads up to `length` bytes at `offset` of the file, going on after an
// interrupted or short read: the count read (less only at the end of the
// file), or -1 with errno set.
ssize_t ReadAt(int fd, void* into, uint64_t length, uint64_t offset);

// The reason behind a libzip error: a system error by its errno; a failed
// check or broken data of an entry as DamagedEntry; a file that is no ZIP
// as NotAZip; an entry that is encrypted or packed by an unknown method as
// UnsupportedEntry; anything else as Other with the code's name
// ("ZIP_ER_INTERNAL").
FailureCause CauseOfZipError(const zip_error_t* error);
