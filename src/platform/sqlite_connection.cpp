#include "platform/sqlite_connection.h"

#include "platform/database_error.h"
#include "platform/shared_read_mapping.h"
#include "platform/unicode_like.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Statements kept per connection. Texts built from a filter can vary, so the
// cache is bounded; when it is full it starts afresh (statements still in use
// stay alive with their holders).
constexpr int kMaxCachedStatements = 64;

constexpr int kBusyTimeoutMs = 2000;

// True when the file starts with the 100-byte SQLite header. Read through
// plain file access, so a file that is not a database is never handed to
// SQLite (which would take an empty file for an empty database). False with
// the reason as text and as an SQLite code and errno otherwise.
bool HasSqliteHeader(const QString& path, QString& error, int& code, int& systemError) {
    char header[100];
    ssize_t got = -1;
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        do {
            got = pread(fd, header, sizeof header, 0);
        } while (got < 0 && errno == EINTR);
    }
    if (got < 0) {
        systemError = errno;
        code = SQLITE_CANTOPEN;
        error = QStringLiteral("Cannot read the file: ") + QString::fromLocal8Bit(strerror(systemError));
        if (fd >= 0) close(fd);
        return false;
    }
    close(fd);
    if (got < static_cast<ssize_t>(sizeof header) || memcmp(header, "SQLite format 3\0", 16) != 0) {
        code = SQLITE_NOTADB;
        error = QStringLiteral("The file is not an SQLite database");
        return false;
    }
    return true;
}

}  // namespace

SqliteConnection::~SqliteConnection() {
    Close();
}

bool SqliteConnection::Open(const QString& path, QString* error, PageCheck check) {
    Close();
    failureCode_ = failureSystemError_ = 0;
    QString why;
    const auto fail = [&] {
        if (error != nullptr) *error = why;
        Close();
        return false;
    };

    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        why = QStringLiteral("The file does not exist");
        failureCode_ = SQLITE_CANTOPEN;
        failureSystemError_ = info.exists() ? EISDIR : ENOENT;
        return fail();
    }
    if (!HasSqliteHeader(path, why, failureCode_, failureSystemError_)) return fail();

    // Read-write but never create: a file that vanished meanwhile is an error.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        why = QString::fromUtf8(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        if (db_ != nullptr) {
            KeepFailure();
        } else {
            failureCode_ = rc;
        }
        return fail();
    }
    ++generation_;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!(check == PageCheck::Now ? CheckPages(why) : ReadSchema(why))) return fail();
    SetUp();
    if (error != nullptr) error->clear();
    return true;
}

bool SqliteConnection::OpenForReading(const QString& path) {
    Close();
    // One thread at a time uses a connection: SQLite's own locking of it is
    // not needed.
    // Readers of one file share one mapping of it (platform/shared_read_mapping.h).
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   SharedReadMappingVfs());
    if (rc != SQLITE_OK) {
        Close();
        return false;
    }
    ++generation_;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    SetUp();
    // Pages are read straight from the system's file cache, mapped into
    // memory, rather than copied into the connection's own cache first: a
    // reader opened just now reads as fast as one that read before. SQLite
    // maps the file anew when another connection has changed its size.
    sqlite3_exec(db_, kReadingMmapPragma, nullptr, nullptr, nullptr);
    return true;
}

void SqliteConnection::SetUp() {
    // The document list reads the whole archive again on every filter change;
    // a page cache the size of a large archive (pages are allocated only as
    // they are read) keeps those reads in memory. Nothing is written to the
    // file.
    sqlite3_exec(db_, kCacheSizePragma, nullptr, nullptr, nullptr);
    RegisterUnicodeLike(db_);
}

bool SqliteConnection::IsBinaryTextColumn(const char* table, const char* column) const {
    if (db_ == nullptr) return false;
    const char* type = nullptr;
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(db_, "main", table, column, &type, &collation, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return false;
    // SQLite's affinity rules: a declared type holding INT is an integer;
    // then CHAR, CLOB or TEXT make text.
    const QByteArray declared = QByteArray(type != nullptr ? type : "").toUpper();
    const bool text = !declared.contains("INT") &&
                      (declared.contains("CHAR") || declared.contains("CLOB") || declared.contains("TEXT"));
    return text && collation != nullptr && qstricmp(collation, "BINARY") == 0;
}

QString SqliteConnection::FilePath() const {
    if (db_ == nullptr) return QString();
    const char* file = sqlite3_db_filename(db_, "main");
    return file != nullptr ? QFile::decodeName(file) : QString();
}

void SqliteConnection::KeepFailure() {
    failureCode_ = sqlite3_extended_errcode(db_);
    failureSystemError_ = sqlite3_system_errno(db_);
}

bool SqliteConnection::ReadSchema(QString& error) {
    // A file whose header lies, or whose schema is damaged, fails here.
    sqlite3_stmt* stmt = nullptr;
    const bool read = sqlite3_prepare_v2(db_, "select count(*) from sqlite_master", -1, &stmt, nullptr) == SQLITE_OK &&
                      sqlite3_step(stmt) == SQLITE_ROW;
    if (!read) {
        error = QString::fromUtf8(sqlite3_errmsg(db_));
        KeepFailure();
    }
    sqlite3_finalize(stmt);
    return read;
}

bool SqliteConnection::CheckPages(QString& error) {
    // Only reads: the schema (a file whose header lies fails here) and a quick
    // check of every page, so that a damaged file is refused now rather than
    // at some later query.
    failureCode_ = failureSystemError_ = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db_));
        KeepFailure();
        sqlite3_finalize(stmt);
        return false;
    }
    const unsigned mappedPageFaults = MappedPageFaults();
    const int rc = sqlite3_step(stmt);
    bool sound = false;
    const int fault = MappedPageFaults() != mappedPageFaults ? MappedPageFault(db_, mappedPageFaults) : 0;
    if (fault != 0) {
        // A mapped page read as zeros: the check's answer cannot be trusted.
        error = QStringLiteral("A page of the file could not be read");
        failureCode_ = MappedPageFaultCode(fault);
        failureSystemError_ = MappedPageFaultSystemError(fault);
    } else if (rc == SQLITE_ROW) {
        const char* result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sound = result != nullptr && qstrcmp(result, "ok") == 0;
        if (!sound) {
            error = QStringLiteral("The database is damaged: ") + QString::fromUtf8(result);
            failureCode_ = SQLITE_CORRUPT;
        }
    } else {
        error = QString::fromUtf8(sqlite3_errmsg(db_));
        KeepFailure();
    }
    sqlite3_finalize(stmt);
    return sound;
}

void SqliteConnection::Close() {
    if (db_ == nullptr) return;
    statements_.clear();
    // Statements still held elsewhere keep the handle alive until they go;
    // the changed generation tells their holders not to use them.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    ++generation_;
}

std::shared_ptr<SqliteStatement> SqliteConnection::Prepare(const QString& sql) {
    if (db_ == nullptr) throw DatabaseError(QStringLiteral("The database is not open"));
    const auto found = statements_.constFind(sql);
    // A cached statement that someone still holds may be in the middle of
    // its rows; the caller then gets a fresh one instead.
    if (found != statements_.constEnd() && found.value().use_count() == 1) {
        found.value()->Reset();
        return found.value();
    }
    auto statement = std::make_shared<SqliteStatement>(db_, sql);
    if (statements_.size() >= kMaxCachedStatements && found == statements_.constEnd()) statements_.clear();
    statements_.insert(sql, statement);
    return statement;
}

qint64 SqliteConnection::Changes() const {
    return db_ != nullptr ? sqlite3_changes64(db_) : 0;
}
