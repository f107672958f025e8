#pragma once

#include <QString>

#include <functional>

// How a ZIP backup or restore ended. Path names what the failure concerns:
// a file on disk, the archive, or an entry's name inside the archive.
struct ArchiveOutcome {
    enum class Status {
        Done,
        Cancelled,         // stopped on request; nothing is left behind
        ReadFailed,        // a file could not be read (path; systemError)
        WriteFailed,       // a file could not be written (path; systemError)
        DiskFull,          // the disk filled while writing (path)
        NotAnArchive,      // the archive is not a ZIP file or its directory is damaged (path)
        DamagedEntry,      // an entry's data fails its check or cannot be unpacked (path = entry name)
        UnsafeEntry,       // an entry would land outside the target folder (path = entry name)
        SymbolicLinkEntry  // an entry is a symbolic link (path = entry name)
    };

    Status status = Status::Done;
    QString path;
    int systemError = 0;  // errno of the failing call, 0 when none applies

    bool Ok() const { return status == Status::Done; }
    static ArchiveOutcome Failure(Status status, const QString& path, int systemError = 0) {
        return {status, path, systemError};
    }
};

// What an archive operation reports while it works. Both are called from
// the working threads (never at the same time), never from the caller's.
struct ArchiveCallbacks {
    // The share of the work done, 0 to 1, rising; called often, cheaply.
    std::function<void(double)> progress;
    // Polled between pieces of work; true stops the operation, which then
    // ends as Cancelled.
    std::function<bool()> cancelRequested;
};
