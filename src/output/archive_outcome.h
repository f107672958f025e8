#pragma once

#include "lang/failure_reason.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// How a ZIP backup or restore ended. Path names what the failure concerns:
// a file on disk, the archive, the target folder or an entry's name inside
// the archive; cause says why, where anything is known.
struct ArchiveOutcome {
    enum class Status {
        Done,
        Incomplete,         // done without the files in leftOut (path = the archive): a
                            // backup holds every file it could read, a restore every
                            // sound entry
        Cancelled,          // stopped on request
        ReadFailed,         // a file could not be read (path; cause)
        WriteFailed,        // a file could not be written (path; cause)
        DiskFull,           // the disk filled while writing (path)
        NotEnoughRoom,      // restore: the entries would not fit on the target's disk
                            // (path = target folder; bytesNeeded, bytesFree); nothing written
        NotAnArchive,       // the archive is not a ZIP file or its directory is damaged (path)
        UnsafeEntry,        // an entry would land outside the target folder (path = entry name)
        SymbolicLinkEntry,  // an entry is a symbolic link (path = entry name)
        DuplicateEntry,     // an entry lands where another one does (path = entry name)
        Broken              // the work itself broke off (memory ran out, an unexpected
                            // error; path = the archive; cause, where known)
    };

    Status status = Status::Done;
    QString path;
    FailureCause cause;
    // Incomplete: the files left out, in archive order; path = the name
    // relative to the data folder (backup) or the target folder (restore).
    std::vector<FailedFile> leftOut;
    uint64_t bytesNeeded = 0;  // NotEnoughRoom
    uint64_t bytesFree = 0;
    // Restore, Done or Incomplete: whether a file at the archive's root,
    // where a backup keeps the database file, was restored.
    bool databaseRestored = false;

    bool Ok() const { return status == Status::Done; }
    static ArchiveOutcome Failure(Status status, const QString& path, FailureCause cause = {}) {
        ArchiveOutcome outcome;
        outcome.status = status;
        outcome.path = path;
        outcome.cause = std::move(cause);
        return outcome;
    }
    // Done when nothing was left out, else Incomplete (path = the archive)
    // with the files left out, each given with its place in the archive,
    // put in that order.
    static ArchiveOutcome LeftOut(const QString& archive, std::vector<std::pair<uint64_t, FailedFile>> files) {
        if (files.empty()) return {};
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        ArchiveOutcome outcome = Failure(Status::Incomplete, archive);
        for (auto& [place, file] : files) outcome.leftOut.push_back(std::move(file));
        return outcome;
    }
    // A failed system call's errno as the cause.
    static ArchiveOutcome Failure(Status status, const QString& path, int systemError) {
        return Failure(status, path, CauseOfSystemError(systemError));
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
