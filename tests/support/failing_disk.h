#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A disk that fails mid-read, for tests: a FUSE folder (tests/support/
// failing_disk.py, run with /usr/bin/python3 and python3-fusepy) holding a
// copy of a file whose every read that reaches a given offset fails with
// EIO, as the bad sector of a real disk does — a plain read gets the error,
// a page of the file mapped into memory a SIGBUS. Mounting needs root and
// /dev/fuse; where it is not possible Ready() is false and the test skips.
class FailingDisk {
public:
    // Serves the bytes of source as FilePath(); reads reaching badOffset fail.
    FailingDisk(const QString& source, qint64 badOffset);
    // Unmounts the folder and ends the server.
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    bool Ready() const { return Ready_; }
    // The file on the failing disk.
    QString FilePath() const;

private:
    QTemporaryDir Folder;
    QProcess Process;
    bool Ready_ = false;
};
