#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement (owns its sqlite3_stmt). Values are bound to its "?"
// parameters in order; failures throw DatabaseError with SQLite's message.
//
// Bound values by type: an invalid (null) QVariant binds NULL; bool and the
// integer types bind an integer; double a real; QString text (an empty or
// null QString is the empty text, never NULL); QDate the ISO text
// "yyyy-MM-dd"; anything else its toString() text.
class SqliteStatement {
public:
    // Prepares the single statement in sql (trailing blanks and ";" allowed).
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* Handle() const { return stmt_; }
    const QString& Sql() const { return sql_; }

    // Binds the values to the parameters; their numbers must agree.
    void Bind(const QVariantList& values);

    // One step: true when a row is ready, false when the statement is done.
    // Also throws when a page of the file mapped into memory failed since
    // the run began (platform/shared_read_mapping.h): what the run read, the
    // rows before included, may be wrong.
    bool Step();

    // Back to the start, bindings cleared, ready to run again.
    void Reset();

    int ColumnCount() const;
    // Index of the result column of that name, letter case ignored; -1 if none.
    int ColumnIndex(const QString& name);

private:
    void BuildColumnIndex();
    [[noreturn]] void Fail(const QString& what) const;
    // Throws when the failed mapped page was of this connection's file.
    void CheckMappedPages();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    // Column positions by name, built once per run (the names can change when
    // the schema changes between runs): exact names first, then upper case.
    QHash<QString, int> exactColumns_;
    QHash<QString, int> upperColumns_;
    bool columnsKnown_ = false;
    unsigned mappedPageFaults_ = 0;  // MappedPageFaults() when the run began
};
