#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Direct access to SQLite files for tests, through the SQLite API on a
// connection of their own, independent of the program's dataset layer.

// Creates the database file (replacing any file there) and runs the SQL
// script in it. Fails the current test when SQLite refuses the script.
void CreateDatabaseFile(const QString& path, const QString& script);

// Creates the database file (replacing any file there) with one table T of
// the given number of rows: ID 'id1', 'id2', ... and NAME
// 'Nazwa dokumentu numer 1', ... Fails the current test as CreateDatabaseFile.
void CreateNumberedRowsFile(const QString& path, int rows);

// Runs the SQL script in the existing database file. Fails the current test
// when SQLite refuses it.
void ExecuteInFile(const QString& path, const QString& script);

// The rows of a query on the file, each column as QVariant: invalid for NULL,
// qint64 for an integer, double for a real, QString for text.
QList<QVariantList> QueryFile(const QString& path, const QString& sql);

// Names of the table's columns, in order (empty when there is no such table).
QStringList TableColumns(const QString& path, const QString& table);

// Overwrites the database's page (counted from 1; the page size is read from
// the file's header) with bytes no page holds. Fails the current test when
// the file has no such page.
void DamageDatabasePage(const QString& path, int page);

// Cuts the database file short after its first `pages` pages, through a
// descriptor of its own, as another program truncating it would. Fails the
// current test when it cannot.
void CutDatabaseFile(const QString& path, int pages);

// While it lives, the first connection that reads only (as the program's
// readers and page checks do) to get some way into a statement cuts the file
// at path short after its first `pages` pages, in the middle of its reading:
// the truncation a reader meets on a page it has not read yet. Every
// connection opened meanwhile is watched (an SQLite auto extension).
class CutShortWhileReading {
public:
    CutShortWhileReading(const QString& path, int pages);
    ~CutShortWhileReading();
    CutShortWhileReading(const CutShortWhileReading&) = delete;
    CutShortWhileReading& operator=(const CutShortWhileReading&) = delete;

    // True once the file was cut.
    bool Cut() const;

    struct Pending;

private:
    Pending* pending_;
};

// The file's bytes ("" when it cannot be read).
QByteArray FileBytes(const QString& path);

// Names of the entries of the folder, sorted.
QStringList FolderEntries(const QString& folder);
