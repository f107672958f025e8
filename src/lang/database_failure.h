#pragma once

#include "lang/failure_reason.h"

class DatabaseError;

// The cause of a database failure as the user is told it: SQLite's result
// code turned into a reason (a full disk, a read-only or damaged database,
// one another program holds, ...), an I/O failure by the system's error
// behind it. A code no reason fits is named ("SQLITE_MISMATCH"); a failure
// the program found itself (no SQLite code) and a statement SQLite refused
// (SQLITE_ERROR, whose text quotes the statement) have no cause to show.
FailureCause CauseOfDatabaseError(const DatabaseError& error);
