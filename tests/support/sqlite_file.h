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

// The file's bytes ("" when it cannot be read).
QByteArray FileBytes(const QString& path);

// Names of the entries of the folder, sorted.
QStringList FolderEntries(const QString& folder);
