#pragma once

#include <QString>
#include <QTemporaryDir>

// The ways a write into a FullFilesystem's folder fails for real, for tables
// of cases.
enum class WriteFault {
    MissingFolder,  // the file's folder is not there (ENOENT)
    FullDisk,       // no room left (ENOSPC)
    ReadOnlyDisk,   // the filesystem is read-only (EROFS)
    ClosedFolder    // the user may not write in the folder (EACCES)
};

// The fault's name ("FullDisk"), for the names of parameterised tests.
const char* WriteFaultName(WriteFault fault);

// A folder on a filesystem that a test can fill up, for writes that fail for
// lack of room, or make read-only.
//
// Run as root, where mounting works, the folder is a small tmpfs of its own
// (unmounted again by the destructor): Fill() takes the room left with a
// filler file, so the system itself answers "No space left on device", and
// MakeReadOnly() remounts it read-only. Elsewhere both inject the failure
// instead: the process's file-size limit (RLIMIT_FSIZE) drops to 0, so that
// every write to a file fails (EFBIG, the signal ignored). Release() undoes
// either. MakeClosed() takes the user's right to write in the folder
// (mode 0555, and for root the power to write past it, on the calling
// thread only), so a new file there is refused ("Permission denied"),
// mounted or not.
class FullFilesystem {
public:
    FullFilesystem();
    ~FullFilesystem();
    FullFilesystem(const FullFilesystem&) = delete;
    FullFilesystem& operator=(const FullFilesystem&) = delete;

    // The folder, ending in "/".
    QString Path() const { return Path_; }
    // True when the folder is a tmpfs of its own (run as root).
    bool Mounted() const { return Mounted_; }

    // Takes all the room left but what `leaving` bytes of file data need
    // (whole blocks); the injected failure takes all of it.
    void Fill(qint64 leaving = 0);
    void MakeReadOnly();
    void MakeClosed();
    // Brings `fault` about; the folder to write a file in, ending in "/":
    // Path(), or a folder under it that is not there.
    QString Bring(WriteFault fault);
    void Release();

private:
    void InjectWriteFailures();

    QTemporaryDir Folder_;
    QString Path_;
    bool Mounted_ = false;
    bool Filled_ = false;
    bool ReadOnly_ = false;
    bool Injected_ = false;
    bool Closed_ = false;
};
