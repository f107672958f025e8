#pragma once

#include "output/zip_handles.h"

#include <QString>

#include <cstdint>

// The file a ZIP archive is read from, as a libzip source for
// zip_open_from_source (ZIP_RDONLY). Its bytes are read with pread at the
// source's own position, and the first read that fails is kept with its
// system error: libzip reports a read that fails in the middle of an entry
// as a premature end of the archive with no system error, as it reports a
// damaged entry, and the kept error tells the disk's failure apart. The
// program's own looks into the archive (ReadExactly) count the same way.
//
// One object serves one archive handle on one thread; it must outlive the
// archive using it.
class ZipInputFile {
public:
    explicit ZipInputFile(const QString& path);
    ~ZipInputFile();
    ZipInputFile(const ZipInputFile&) = delete;
    ZipInputFile& operator=(const ZipInputFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    // Why the file did not open (errno), when it did not.
    int OpenError() const { return openError_; }
    uint64_t Size() const { return size_; }

    // A new source reading this file; null with the error set when it
    // cannot be made.
    zip_source_t* NewSource(zip_error_t* error);

    // Reads `length` bytes at `offset`; false when the file ends before
    // them or the read fails (ReadError() then tells why).
    bool ReadExactly(uint64_t offset, void* into, uint64_t length);

    // The system error of the first read that failed; 0 when none did.
    int ReadError() const { return readError_; }

private:
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    // Reads at `offset`: the count (short only at the end), or -1 with the
    // failure kept.
    zip_int64_t Read(uint64_t offset, void* into, uint64_t length);

    FileDescriptor file_;
    int openError_ = 0;
    uint64_t size_ = 0;
    uint64_t position_ = 0;  // where libzip reads next
    int readError_ = 0;
    zip_error_t error_;
};
