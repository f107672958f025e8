#pragma once

#include "platform/dataset_field.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class SqliteConnection;
class SqliteStatement;

// The program's access style over an SQLite connection: run a statement, walk
// its rows reading columns by name, and write a row by appending or editing it
// and posting it. Every value a statement selects by or stores is bound as a
// parameter ("?" in the text, values in order; see SqliteStatement for how
// each type binds); no value is ever spliced into SQL text.
//
// Reading:
//     dataset.Open("select * from DOK_OSOBY where ID=?", {id});
//     const DatasetField name = dataset.FieldByName("NAZWISKO");
//     for (; !dataset.Eof(); dataset.Next()) list << name.AsString();
//
// Writing (one INSERT or UPDATE with bound values, built at Post):
//     dataset.Insert("DOK_ITEMS");                  // or Edit("DOK_ITEMS", "ID", id)
//     dataset.SetAsString("ID", id);
//     dataset.SetAsDateTime("WAZNOSC_DATA", days);  // stored as "yyyy-MM-dd"
//     dataset.SetNull("DOTYCZY_OSOBY");
//     dataset.Post();
//
// Failures throw DatabaseError; the dataset is then closed (a failed Post
// keeps nothing of the row it was given).
class Dataset {
public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit Dataset(SqliteConnection& connection);
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Closes what the dataset held and runs a select; the cursor then stands
    // on the first row (Eof() when there is none).
    void Open(const QString& sql, const QVariantList& params = {});
    // Closes what the dataset held and runs a statement without rows;
    // RowsAffected() then tells how many rows it inserted, changed or deleted.
    void ExecSQL(const QString& sql, const QVariantList& params = {});
    // Ends the select (or drops the row being written); the dataset is idle.
    void Close();

    State GetState() const;
    // True when the cursor is past the last row (or nothing is open).
    bool Eof() const;
    // True when the last select returned no row at all.
    bool IsEmpty() const;
    // Moves to the next row.
    void Next();

    // The column of the open select with that name (letter case ignored).
    // Throws DatabaseError when no select is open or it has no such column.
    DatasetField FieldByName(const QString& name) const;
    // The column at that position (0 the first) of the open select; throws
    // DatabaseError when no select is open or it has fewer columns.
    DatasetField Field(int index) const;
    // Names of the open select's columns, in order.
    QStringList FieldNames() const;

    qint64 RowsAffected() const { return rowsAffected_; }

    // Starts a new row of the table. Only the columns set before Post are
    // written; the others take the table's defaults (NULL).
    void Insert(const QString& table);
    // Starts editing the row(s) of the table whose keyColumn equals key. Only
    // the columns set before Post change.
    void Edit(const QString& table, const QString& keyColumn, const QVariant& key);
    // Values of the row being written; setting a column again replaces its
    // value. Throw DatabaseError unless Insert or Edit came first.
    void SetAsString(const QString& column, const QString& value);
    void SetAsInteger(const QString& column, qint64 value);
    void SetAsDateTime(const QString& column, double days);  // whole days: "yyyy-MM-dd"
    void SetNull(const QString& column);
    // Writes the row with one bound INSERT or UPDATE; RowsAffected() tells
    // how many rows it wrote (an edit of a row that is gone writes none).
    // The dataset is idle afterwards.
    void Post();
    // Drops the row being written.
    void Cancel();

private:
    friend class DatasetField;

    // The statement standing on a row for a field of the given run, or null
    // at the end of the rows. Throws when the field belongs to another run.
    SqliteStatement* RowFor(quint64 run) const;
    // Drops a statement whose connection was closed or reopened meanwhile.
    bool Current() const;
    void Set(const QString& column, QVariant value);
    void Run(const QString& sql, const QVariantList& params, bool open);

    SqliteConnection& connection_;
    std::shared_ptr<SqliteStatement> statement_;  // the open select
    quint64 generation_ = 0;                      // connection generation of statement_
    quint64 run_ = 0;                             // counts opens, so stale fields are caught
    bool onRow_ = false;
    bool empty_ = true;
    qint64 rowsAffected_ = 0;

    // The row being written.
    State writeState_ = State::Inactive;
    QString table_;
    QString keyColumn_;
    QVariant key_;
    std::vector<std::pair<QString, QVariant>> values_;
};
