#pragma once

#include "data/document_id_split.h"
#include "lang/failure_reason.h"
#include "platform/database_page_check.h"
#include "platform/dataset.h"
#include "platform/sqlite_connection.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class SortedStringList;
class _DA_Item;
class _DA_Kategoria;
class _DA_Obiekt;
class _DA_Osoba;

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
    // False when the statement fails for any reason; nothing is shown, and
    // LastFailure() says why.
    bool RunQuery(const QString& statement, bool open, const QVariantList& params = {});
    // Why the last RunQuery, Connect or FinishPageCheck that failed did
    // (lang/database_failure.h); none for a database that is not an archive.
    const FailureCause& LastFailure() const { return lastFailure_; }

    // When Connect checks every page of the file.
    enum class PageCheck {
        Now,       // before it returns
        Meanwhile  // on a thread of its own while the caller reads the
                   // archive; FinishPageCheck waits for it
    };

    // Closes the open database, then opens the existing file at path and
    // upgrades its schema. True when the database is open; false, with the
    // connection closed, for a missing file, one that is not an SQLite
    // database, a damaged one, or a sound SQLite database that is not an
    // archive (it lacks one of the four tables); such a file is left
    // untouched. With PageCheck::Meanwhile a damaged page may be found only
    // by FinishPageCheck; an upgrade that would write waits for the check.
    bool Connect(const QString& path, PageCheck check = PageCheck::Now);

    // Waits for the check of every page that Connect started with
    // PageCheck::Meanwhile: true when the pages are sound or no check is
    // pending; false, with the connection closed, when the file is damaged.
    bool FinishPageCheck();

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

    // Dictionary storage. A save writes the record's row: a new row when
    // isNew is true, otherwise the row with the record's ID (inserted again
    // when it is gone). True when stored; false when the table cannot be
    // read, with nothing written. A failure while the row is written throws
    // DatabaseError to the caller.
    bool SavePerson(_DA_Osoba* record, bool isNew);
    bool SaveObject(_DA_Obiekt* record, bool isNew);
    bool SaveCategory(_DA_Kategoria* record, bool isNew);

    // Deletes the row with the ID from its table; true when a row was deleted.
    bool DeletePerson(const QString& id);
    bool DeleteObject(const QString& id);
    bool DeleteCategory(const QString& id);

    // Fill gModel's Persons (ordered by OPIS), Objects (by NAZWA, TYP) or
    // Categories (by NAZWA) with exactly the table's rows. A failing select
    // leaves the list empty; a row that cannot be read throws DatabaseError,
    // the rows before it staying in the list. A row without an ID gets a new
    // one in memory only.
    void LoadPersons();
    void LoadObjects();
    void LoadCategories();

    // Writes the document's row: inserted when no row has its ID (DATE_INSERT
    // and the record's InsertDate become today), otherwise updated. The ID
    // lists are stored trimmed, NULL when empty. True when stored; false
    // when the table cannot be read, with nothing written; a failure while
    // the row is written throws DatabaseError.
    bool SaveDocument(_DA_Item* record);
    // Deletes the document's row; true when a row was deleted.
    bool DeleteDocument(const QString& id);

    // Fills gModel's Documents with the documents that pass its filter
    // (filter-tree kind and value) and hold every word of its search text in
    // their name or insert date, by ID descending. With reload, first the
    // whole model again: dictionaries, filter tree, places and issuers;
    // without, only the documents are emptied. A select the archive refuses
    // (a column it lacks) leaves its list empty; a row that cannot be read
    // throws DatabaseError with the rows before it loaded. When the file
    // cannot be read (a disk error, a damaged or shortened file, one another
    // program holds: a select or row of any of its loads), the document list
    // is left empty and DatabaseError is thrown with the Polish message
    // "Nie można odczytać bazy danych" (lang/database_failure.h), after the
    // other loads ran. Otherwise true.
    bool LoadDocuments(bool reload);

    // The LIKE pattern of a search word: with wildcards "%" before it and
    // one after it unless it ends with "%"; without, the word itself. "%" and
    // "_" in the word stay wildcards. Patterns are bound, never spliced, so
    // apostrophes need no doubling.
    static QString LikePattern(const QString& word, bool wildcards);

    // Declared in this order: the dataset uses the connection and goes first.
    SqliteConnection ADOConnection;
    Dataset ADOQuery{ADOConnection};

    // How many threads LoadDocuments reads a large archive's documents with:
    // 0 chooses by the processors and the archive's size. Tests set it to
    // read small archives in parallel.
    int DocumentLoadThreads = 0;

private:
    // True when the open database holds the archive's four tables.
    bool HoldsArchiveTables();
    // Adds each of the columns (name, type) the table lacks, one ALTER each.
    void AddMissingColumns(const QString& table, const QList<QPair<QString, QString>>& columns);

    // The first step of every dictionary save: selects the record's row and
    // leaves ADOQuery appending (new, or the row is gone) or editing it, with
    // ID set on a new row. False when the select fails.
    bool BeginDictionarySave(const QString& table, const QString& id, bool isNew);
    // "delete from <table> where ID=?"; true when a row went.
    bool DeleteRow(const QString& table, const QString& id);

    QString DatabasePath;                           // the path given to the last Connect
    std::unique_ptr<DatabasePageCheck> pageCheck_;  // pending after Connect
    FailureCause lastFailure_;
    // The first failure to read the archive since LoadDocuments began.
    FailureCause readFailure_;
    void NoteReadFailure(const FailureCause& cause);
    // Notes the archive as damaged when its file holds no table at all.
    void NoteEmptiedFile();
    // LoadDocuments, noting failures to read the archive.
    void ReadDocuments(bool reload);

    // The document list's parallel reading (document_loading.cpp): read-only
    // connections of their own to the open database, one per thread, opened
    // at the first large load and kept while ADOConnection stays open.
    struct ReadingConnection {
        SqliteConnection connection;
        Dataset rows{connection};
    };
    std::vector<std::unique_ptr<ReadingConnection>> readers_;
    // Readers of a connection closed since, closed by the reading threads
    // (closing one unmaps its view of the file).
    std::vector<std::unique_ptr<ReadingConnection>> oldReaders_;
    quint64 readersOf_ = 0;  // ADOConnection's generation the readers belong to
    DocumentIdSplit idSplit_;
    qint64 expectedRows_ = 0;  // the archive's size as LoadThreadCount saw it
    int LoadThreadCount();
    bool OpenReaders(int count);
};

// The one data module, created by the program's bootstrap before any window.
extern TBazaDM* BazaDM;

// Stores the document through BazaDM->SaveDocument. False when the database
// refused it (nothing of it is stored), `cause` then saying why as far as
// it is known.
bool StoreDocument(_DA_Item& document, FailureCause& cause);

// The message of a save the database refused: "Wystąpił błąd podczas zapisu
// do bazy danych" with the cause in Polish in brackets (never SQLite's
// statement). With a path, the file it concerns follows on a line of its
// own, the cause after it.
QString SaveFailureMessage(const FailureCause& cause, const QString& path = {});
