#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder on a filesystem that a test can fill up, for writes that fail for
// lack of room, or make read-only.
//
// Run as root, where mounting works, the folder is a small tmpfs of its own
// (unmounted again by the destructor): Fill() takes the room left with a
// filler file, so the system itself answers "No space left on device", and
// MakeReadOnly() remounts it read-only. Elsewhere both inject the failure
// instead: the process's file-size limit (RLIMIT_FSIZE) drops to 0, so that
// every write to a file fails (EFBIG, the signal ignored). Release() undoes
// either.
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

    void Fill();
    void MakeReadOnly();
    void Release();

private:
    void InjectWriteFailures();

    QTemporaryDir Folder_;
    QString Path_;
    bool Mounted_ = false;
    bool Filled_ = false;
    bool ReadOnly_ = false;
    bool Injected_ = false;
};
