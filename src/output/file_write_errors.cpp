/*
 * Maps the errno of a failed write to an ArchiveOutcome, keeping a full disk or quota apart from
 * other write failures.
 */
#include "output/file_write_errors.h"

#include <cerrno>

ArchiveOutcome WriteFailure(const QString& path, int systemError) {
    const bool full = systemError == ENOSPC || systemError == EDQUOT;
    return ArchiveOutcome::Failure(full ? ArchiveOutcome::Status::DiskFull : ArchiveOutcome::Status::WriteFailed, path,
                                   systemError);
}
