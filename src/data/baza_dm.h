#pragma once

#include "platform/dataset.h"
#include "platform/sqlite_connection.h"

#include <QString>
#include <QVariant>

class SortedStringList;

// The data module: the program's only gateway to its archive database (an
// SQLite file, extension "dkf"). It owns the one connection and the one
// dataset that every statement of the program runs through; a caller that
// reads rows reads all of them before any other statement runs.
class TBazaDM {
public:
    TBazaDM() = default;
    TBazaDM(const TBazaDM&) = delete;
    TBazaDM& operator=(const TBazaDM&) = delete;

    // Closes the dataset, then runs the statement with the values bound to its
    // "?" parameters in order: a select when open is true (its rows can then
    // be read from ADOQuery, the cursor on the first row), any other statement
    // when false (ADOQuery.RowsAffected() then counts the rows it changed).
    // False when the statement fails for any reason; nothing is shown.
    bool RunQuery(const QString& statement, bool open, const QVariantList& params = {});

    // Closes the open database, then opens the existing file at path and
    // upgrades its schema. True when the database is open; false, with the
    // connection closed, for a missing file, one that is not an SQLite
    // database or a damaged one (such a file is left untouched).
    bool Connect(const QString& path);

    // The schema upgrade run on every successful connect: adds the label and
    // value columns of DOK_OSOBY and DATE_INSERT of DOK_ITEMS when they are
    // missing. Failures are ignored and nothing is reported.
    void ADOConnectionAfterConnect();

    // The shared Yes/No/Cancel question: 1 yes, 2 no, 0 otherwise.
    int AskYesNoCancel(const QString& question);

    // Clears the list, runs the select and adds each row's first column
    // (NULL as "") with the list's own Add. A failing select leaves the list
    // empty.
    void LoadDistinctValues(SortedStringList& list, const QString& statement, const QVariantList& params = {});

    // Declared in this order: the dataset uses the connection and goes first.
    SqliteConnection ADOConnection;
    Dataset ADOQuery{ADOConnection};

private:
    // Adds each of the columns (name, type) the table lacks, one ALTER each.
    void AddMissingColumns(const QString& table, const QList<QPair<QString, QString>>& columns);

    QString DatabasePath;  // the path given to the last Connect
};

// The one data module, created by the program's bootstrap before any window.
extern TBazaDM* BazaDM;
