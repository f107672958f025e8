#pragma once

#include "lang/failure_reason.h"

#include <QString>

class DatabaseError;

// The cause of a database failure as the user is told it: SQLite's result
// code turned into a reason (a full disk, a read-only or damaged database,
// one another program holds, ...), an I/O failure by the system's error
// behind it. A code no reason fits is named ("SQLITE_MISMATCH"); a failure
// the program found itself (no SQLite code) and a statement SQLite refused
// (SQLITE_ERROR, whose text quotes the statement) have no cause to show.
FailureCause CauseOfDatabaseError(const DatabaseError& error);

// Whether the cause is one of reading the archive's file (a disk error, a
// damaged or shortened file, one another program holds, memory that ran
// out, ...), not a fault of the statement itself.
bool IsArchiveReadFailure(const FailureCause& cause);

// What the user is told when the archive at path cannot be read: "Nie można
// odczytać bazy danych" with the cause in brackets, then the path on a line
// of its own.
QString ArchiveReadFailureMessage(const FailureCause& cause, const QString& path);
