/*
 * Turns a DatabaseError into the FailureCause the user is shown, and builds the message for an
 * archive that cannot be read. CauseOfDatabaseError sorts the SQLite code by its primary part. For
 * I/O and open failures it asks CauseOfSystemError about the system error behind the failure.
 * Codes no reason fits fall through to SqliteCodeName. ArchiveReadFailureMessage hands the cause
 * to WithFailureCause, so an empty cause leaves the catalogue text without brackets.
 */
#include "lang/database_failure.h"

#include "lang/lang_admin.h"
#include "platform/database_error.h"

#include <sqlite3.h>

#include <iterator>

namespace {

// The name of an SQLite result code: its primary code's name, with the
// extended code's number when it is one ("SQLITE_IOERR 522").
QString SqliteCodeName(int code) {
    static const char* const kPrimary[] = {
        "SQLITE_OK",       "SQLITE_ERROR",   "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",  "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",   "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",  "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE",    "SQLITE_NOTADB",  "SQLITE_NOTICE",   "SQLITE_WARNING"};
    // The low byte of an extended code is its primary code: 522 & 0xFF = 10, and kPrimary[10] is
    // "SQLITE_IOERR". A primary of 29 or more lies past the table's end and is named by number, so
    // a primary of 40 gives "SQLITE 40".
    const int primary = code & 0xFF;
    const QString name = primary < static_cast<int>(std::size(kPrimary)) ? QString::fromLatin1(kPrimary[primary])
                                                                         : QStringLiteral("SQLITE %1").arg(primary);
    return code == primary ? name : name + QLatin1Char(' ') + QString::number(code);
}

}  // namespace

FailureCause CauseOfDatabaseError(const DatabaseError& error) {
    const int code = error.Code();
    // This is checked before the switch because its primary part is SQLITE_IOERR, which would
    // otherwise consult the system error instead of reporting memory.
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
        case SQLITE_CONSTRAINT:
            return {FailureReason::DatabaseRefused, {}};
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return {FailureReason::NoPermission, {}};
        case SQLITE_NOMEM:
            return {FailureReason::OutOfMemory, {}};
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN: {
            // The system's error says more than SQLite's "disk I/O error".
            const FailureCause system = CauseOfSystemError(error.SystemError());
            // An I/O error with ENOSPC behind it gives DiskFull, and one with errno 0 gives
            // DiskError. An open failure whose errno fits no reason returns Other with that
            // errno's name; with no errno it breaks out and is named by its SQLite code.
            if (system.Known()) return system;
            if ((code & 0xFF) == SQLITE_IOERR) return {FailureReason::DiskError, {}};
            if (system.reason == FailureReason::Other) return system;
            break;
        }
        default:
            break;
    }
    return {FailureReason::Other, SqliteCodeName(code)};
}

bool IsArchiveReadFailure(const FailureCause& cause) {
    // Every reason except None and Other counts, so the empty cause of SQLITE_ERROR and a merely
    // named code are not read failures.
    return cause.Known();
}

QString ArchiveReadFailureMessage(const FailureCause& cause, const QString& path) {
    return WithFailureCause(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można odczytać bazy danych")),
                            cause) +
           QStringLiteral(":\n\n") + path;
}
