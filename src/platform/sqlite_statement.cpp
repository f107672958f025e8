/*
 * Wraps one prepared SQLite statement from its preparation to its rows. The constructor prepares
 * exactly one statement, Bind turns each QVariant into the matching SQLite bind call, Step runs
 * it, and Reset makes it ready for the next run. Step compares the process-wide count of
 * mapped-page faults with the count taken when the run began, so a page that failed while rows
 * were read throws instead of passing on rows that may be wrong. Column names are indexed lazily,
 * once per run, after each Reset.
 */
#include "platform/sqlite_statement.h"

#include "platform/database_error.h"
#include "platform/dates.h"
#include "platform/shared_read_mapping.h"

#include <QDate>

#include <sqlite3.h>

namespace {

// True when the rest of the text holds only semicolons and blanks; for "select 1; \n" the tail ";
// \n" passes, so a trailing semicolon is accepted.
bool OnlyBlanksAndSemicolons(const char* text) {
    for (; *text != '\0'; ++text)
        if (*text != ';' && *text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql)
    : db_(db), sql_(sql), mappedPageFaults_(MappedPageFaults()) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // The length counts the terminating zero byte, which lets SQLite use the buffer without
    // copying it; the persistent flag suits statements kept in the connection's cache.
    if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()) + 1, SQLITE_PREPARE_PERSISTENT, &stmt_,
                           &tail) != SQLITE_OK)
        Fail(QStringLiteral("prepare"));
    // SQLite reports success with no statement when the text holds only blanks or comments.
    if (stmt_ == nullptr)
        throw DatabaseError(QStringLiteral("Empty statement: ") + sql, QStringLiteral("Empty statement"));
    // Only one statement per text: whatever follows would silently not run.
    if (tail != nullptr && !OnlyBlanksAndSemicolons(tail)) {
        // A throwing constructor runs no destructor, so the handle is finalized here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError(QStringLiteral("More than one statement: ") + sql,
                            QStringLiteral("More than one statement"));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::Fail(const QString& what) const {
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db_));
    throw DatabaseError(what + QStringLiteral(": ") + reason + QStringLiteral(" [") + sql_ + QStringLiteral("]"),
                        reason, {}, sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
}

void SqliteStatement::Bind(const QVariantList& values) {
    const int expected = sqlite3_bind_parameter_count(stmt_);
    // The count must match exactly: a text with two "?" and one value throws before anything is
    // bound.
    if (values.size() != expected)
        throw DatabaseError(
            QStringLiteral("The statement takes %1 values, %2 given [%3]").arg(expected).arg(values.size()).arg(sql_),
            QStringLiteral("The statement takes %1 values, %2 given").arg(expected).arg(values.size()));
    for (int i = 0; i < expected; ++i) {
        const QVariant& value = values[i];
        // SQLite numbers parameters from 1.
        const int at = i + 1;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
            case QMetaType::UnknownType:
            case QMetaType::Nullptr:
                rc = sqlite3_bind_null(stmt_, at);
                break;
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt_, at, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, at, value.toDouble());
                break;
            default: {
                const QString text =
                    value.typeId() == QMetaType::QDate ? IsoDateText(value.toDate()) : value.toString();
                if (text.isEmpty()) {
                    // Never a null pointer: that would bind NULL instead of "".
                    rc = sqlite3_bind_text(stmt_, at, "", 0, SQLITE_STATIC);
                } else {
                    // The length is in bytes, two per UTF-16 unit; SQLite copies the text because
                    // the QString dies when this case ends.
                    rc = sqlite3_bind_text16(stmt_, at, text.utf16(), static_cast<int>(text.size() * 2),
                                             SQLITE_TRANSIENT);
                }
                break;
            }
        }
        if (rc != SQLITE_OK) Fail(QStringLiteral("bind"));
    }
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    // Checked before the result is looked at, so a fault throws even when a row came back.
    if (MappedPageFaults() != mappedPageFaults_) CheckMappedPages();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(QStringLiteral("step"));
}

void SqliteStatement::CheckMappedPages() {
    const unsigned faults = MappedPageFaults();
    const int fault = MappedPageFault(db_, mappedPageFaults_);
    if (fault == 0) {
        // The count moved because of another file's fault: adopting it stops the next steps from
        // checking those faults again.
        mappedPageFaults_ = faults;  // another connection's
        return;
    }
    const QString reason = fault == kFileCutShort ? QStringLiteral("The file ends before its last page")
                                                  : QStringLiteral("A page of the file could not be read");
    throw DatabaseError(reason + QStringLiteral(" [") + sql_ + QStringLiteral("]"), reason, {},
                        MappedPageFaultCode(fault), MappedPageFaultSystemError(fault));
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    columnsKnown_ = false;
    // A fresh count, so faults from an earlier run do not fail the next one.
    mappedPageFaults_ = MappedPageFaults();
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

// Columns "Name" and "NAME" give exact entries 0 and 1, but the upper-case table keeps only "NAME"
// at 0.
void SqliteStatement::BuildColumnIndex() {
    exactColumns_.clear();
    upperColumns_.clear();
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
        // The first of two columns with one name wins, as a name lookup should.
        if (!exactColumns_.contains(name)) exactColumns_.insert(name, i);
        const QString upper = name.toUpper();
        if (!upperColumns_.contains(upper)) upperColumns_.insert(upper, i);
    }
    columnsKnown_ = true;
}

int SqliteStatement::ColumnIndex(const QString& name) {
    if (!columnsKnown_) BuildColumnIndex();
    // The exact spelling is the usual case and needs no new string.
    const auto exact = exactColumns_.constFind(name);
    if (exact != exactColumns_.constEnd()) return exact.value();
    // For example, "name" misses the exact table and finds "NAME", index 0.
    return upperColumns_.value(name.toUpper(), -1);
}
