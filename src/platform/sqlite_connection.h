#pragma once

#include "platform/sqlite_statement.h"

#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;

// The page cache every connection sets after opening (128 MiB at most,
// allocated as pages are read). Benchmarks give their reference connections
// the same.
inline constexpr const char* kCacheSizePragma = "PRAGMA cache_size=-131072";
// Connections opened for reading map up to 1 GiB of the file into memory.
inline constexpr const char* kReadingMmapPragma = "PRAGMA mmap_size=1073741824";

// The connection to one SQLite database file (owns the sqlite3 handle).
//
// Open reaches only a file that already exists and is a sound SQLite
// database; it never creates one, and a file it refuses is left exactly as it
// was (no journal, no WAL, not a byte written). Every open connection has the
// Unicode case-insensitive LIKE (platform/unicode_like.h).
//
// Statements are prepared once per SQL text and kept while the connection is
// open, so a statement run again (with other bound values) costs no parsing.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // How Open checks the pages of the file it opens.
    enum class PageCheck {
        Now,       // every page, before Open returns
        ByCaller,  // only the header and the schema: the caller checks the
                   // pages (CheckPages, DatabasePageCheck) before it writes
    };

    // Closes the current database, then opens the one at path. False (and
    // closed) when the file is missing, is not an SQLite database, is damaged
    // or cannot be read; error then says why, and FailureCode() and
    // FailureSystemError() tell it as codes.
    bool Open(const QString& path, QString* error = nullptr, PageCheck check = PageCheck::Now);
    // Opens the database at path for reading only, as a second connection
    // to a file another connection has opened and checked already: no check
    // of its own. False (and closed) when it cannot be opened.
    bool OpenForReading(const QString& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Changes with every Open and Close: a holder of a statement compares it
    // to know whether the connection it used is still the current one.
    quint64 Generation() const { return generation_; }

    // The prepared statement for the text, from the cache or prepared now,
    // reset and ready to bind. Throws DatabaseError when the connection is
    // closed or SQLite refuses the text. The holder keeps it alive; it stays
    // usable only while Generation() is unchanged.
    std::shared_ptr<SqliteStatement> Prepare(const QString& sql);

    // True when the table's column is declared with text affinity and
    // compares by the binary collation, so that its values order as their
    // UTF-8 bytes do; false when not, or when it cannot be told.
    bool IsBinaryTextColumn(const char* table, const char* column) const;

    // The file of the open database ("" when closed).
    QString FilePath() const;

    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 Changes() const;

    sqlite3* Handle() const { return db_; }

    // A quick check of every page of the open database, reading only; false
    // when it is damaged, cannot be read (or the check was interrupted),
    // error then saying why, FailureCode() and FailureSystemError() too.
    bool CheckPages(QString& error);

    // Why the last Open or CheckPages failed, for the user's reason
    // (lang/database_failure.h): an SQLite extended result code
    // (SQLITE_CANTOPEN for a file that cannot be opened, SQLITE_NOTADB,
    // SQLITE_CORRUPT, SQLITE_IOERR_READ, ...) and the system's error number
    // behind it (0 when none).
    int FailureCode() const { return failureCode_; }
    int FailureSystemError() const { return failureSystemError_; }

private:
    // What every open connection gets: error codes, waiting on a busy file,
    // the page cache, the Unicode LIKE.
    void SetUp();
    // Reads the schema; false when it cannot be read.
    bool ReadSchema(QString& error);
    // Keeps SQLite's code and system error of the last failure as the
    // failure's.
    void KeepFailure();

    sqlite3* db_ = nullptr;
    quint64 generation_ = 0;
    QHash<QString, std::shared_ptr<SqliteStatement>> statements_;
    int failureCode_ = 0;
    int failureSystemError_ = 0;
};
