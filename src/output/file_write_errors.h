#pragma once

#include "output/archive_outcome.h"

// The outcome of a failed write to path: DiskFull when the disk or the
// user's quota is full (ENOSPC, EDQUOT), otherwise WriteFailed.
ArchiveOutcome WriteFailure(const QString& path, int systemError);
