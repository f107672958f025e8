#pragma once

#include "output/archive_outcome.h"

#include <QString>

// The message that tells the user why a backup (restore false) or a restore
// (restore true) failed: a heading, a blank line, then what failed, naming
// the file, folder or entry and, where the system gave one, the reason.
// Texts come from the catalogue, section "KOM".
QString ArchiveFailureMessage(const ArchiveOutcome& outcome, bool restore);
