#pragma once

#include "output/archive_outcome.h"
#include "output/zip_handles.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The file a new ZIP archive is written to, as a libzip source for
// zip_open_from_source (with ZIP_CREATE | ZIP_TRUNCATE). libzip writes the
// whole archive into a private temporary file (mode 0600) beside the final
// name; a commit flushes it to the disk and renames it over the final name,
// and a rollback (any failure or a cancel) removes it, so a partial archive
// never stands under the final name. The temporary file is hidden, named
// "." + the final name + ".dokarium-tmp-" + six random characters, and
// locked (flock) while it is written, so one left by a killed program can be
// told from one being written.
class ZipOutputFile {
public:
    // Removes the temporary files that a killed writer left in the folder of
    // `path`: those named as above for any final name, regular files of the
    // user's own that no writer holds locked. Nothing else is touched.
    static void RemoveAbandonedTemporaryFiles(const QString& path);

    explicit ZipOutputFile(const QString& path);
    ~ZipOutputFile();
    ZipOutputFile(const ZipOutputFile&) = delete;
    ZipOutputFile& operator=(const ZipOutputFile&) = delete;

    // A new source writing to this file; null with the error set when it
    // cannot be made. The object must outlive the archive using it.
    zip_source_t* NewSource(zip_error_t* error);

    // The first write failure seen (WriteFailed or DiskFull, naming the
    // archive), or Done.
    const ArchiveOutcome& Failure() const { return failure_; }

private:
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command);

    bool BeginWrite();
    bool Append(const char* data, zip_uint64_t length);
    bool Flush();
    bool SeekWrite(void* data, zip_uint64_t length);
    bool Commit();
    void Rollback();
    // Records a failed system call (errno) as the failure and libzip's error.
    bool Fail(int zipError);

    QString path_;
    QByteArray encodedPath_;
    QByteArray temporaryPath_;  // empty when no temporary file exists
    FileDescriptor file_;
    FileDescriptor lock_;       // the temporary file's lock, held while it exists
    std::vector<char> buffer_;  // bytes not yet written, belonging at bufferStart_
    zip_uint64_t bufferStart_ = 0;
    zip_uint64_t end_ = 0;  // size of the file once the buffer is written
    zip_error_t error_;
    ArchiveOutcome failure_;
};
