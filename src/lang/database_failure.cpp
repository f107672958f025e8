#include "lang/database_failure.h"

#include "lang/lang_admin.h"
#include "platform/database_error.h"

#include <sqlite3.h>

FailureCause CauseOfDatabaseError(const DatabaseError& error) {
    const int code = error.Code();
    if (code == SQLITE_IOERR_NOMEM) return {FailureReason::OutOfMemory, {}};
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ERROR:  // the statement's own fault; SQLite's text quotes it
            return {};
        case SQLITE_FULL:
            return {FailureReason::DiskFull, {}};
        case SQLITE_READONLY:
            return {FailureReason::DatabaseReadOnly, {}};
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return {FailureReason::DatabaseDamaged, {}};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {FailureReason::DatabaseBusy, {}};
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return {FailureReason::NoPermission, {}};
        case SQLITE_NOMEM:
            return {FailureReason::OutOfMemory, {}};
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN: {
            // The system's error says more than SQLite's "disk I/O error".
            const FailureReason system = ReasonOfSystemError(error.SystemError());
            if (system != FailureReason::None && system != FailureReason::Other) return {system, {}};
            if ((code & 0xFF) == SQLITE_IOERR) return {FailureReason::DiskError, {}};
            break;
        }
        default:
            break;
    }
    return {FailureReason::Other, error.Reason()};
}

bool IsArchiveReadFailure(const FailureCause& cause) {
    return cause.Known();
}

QString ArchiveReadFailureMessage(const FailureCause& cause, const QString& path) {
    return WithFailureCause(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można odczytać bazy danych")),
                            cause) +
           QStringLiteral(":\n\n") + path;
}
