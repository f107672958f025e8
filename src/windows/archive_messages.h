#pragma once

#include "output/archive_outcome.h"

#include <QString>

// The message that tells the user why a backup (restore false) or a restore
// (restore true) failed: a heading, a blank line, then what failed, naming
// the file, folder or entry and, where one is known, the reason. Texts come
// from the catalogue, section "KOM".
QString ArchiveFailureMessage(const ArchiveOutcome& outcome, bool restore);

// The message at the end of a backup: that it was made; when files were
// left out (Incomplete), that it is incomplete and which files it lacks,
// each with its reason (a long list shortened with a count); for any other
// failure ArchiveFailureMessage.
QString BackupEndMessage(const ArchiveOutcome& outcome);

// The message at the end of a restore into the folder target: where the
// data is and how to open it; when entries were left out (Incomplete), that
// the restore is incomplete and which files were not restored (a long list
// shortened with a count), and when the database file (the one at the
// archive's root) was not restored, that the database could not be
// restored in place of how to open it; for any other failure
// ArchiveFailureMessage.
QString RestoreEndMessage(const ArchiveOutcome& outcome, const QString& target);
