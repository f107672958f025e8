// The document list's reload: the dictionaries and the filter tree on a full
// reload, then the documents of the filter and the search.
//
// A large archive's documents are read on several threads at once, each
// reading a part of the select by ID (data/document_id_split.h) on a
// read-only connection of its own; the parts are joined in their order, so
// the list is the one a single reading of the select gives. A full reload
// that reads every document takes the places and issuers from its rows, as
// the two distinct selects would give them; with a filter or a search one
// more thread runs those selects meanwhile.

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document_query.h"
#include "data/document_reader.h"
#include "lang/database_failure.h"
#include "lang/lang_admin.h"
#include "platform/database_error.h"
#include "platform/dates.h"
#include "platform/parallel_tasks.h"
#include "platform/sorted_string_list.h"

#include <QDate>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>

namespace {

// A thread reads at least this many rows; smaller archives are read by one.
constexpr qint64 kRowsPerThread = 8192;

const QString kPlacesSql = QStringLiteral("select distinct DOK_MIEJSCE from DOK_ITEMS order by DOK_MIEJSCE");
const QString kIssuersSql = QStringLiteral("select distinct DOK_WYSTAWCA from DOK_ITEMS order by DOK_WYSTAWCA");

// The error a row that could not be read stops the load with: which
// document (its ID, "?" when that cannot be read either) and which column.
DatabaseError UnreadableDocument(const QString& id, const DatabaseError& error) {
    const QString column = error.Column().isEmpty() ? QStringLiteral("?") : error.Column();
    const QString message =
        gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można odczytać dokumentu %1: kolumna %2"))
            .arg(id.isNull() ? QStringLiteral("?") : id, column);
    return DatabaseError(message, message, error.Column());
}

// Appends the batches in order, as one reading of the select would have
// added the documents: a batch whose select failed ends the load, quietly
// when no document came before it (the select failed before its first row)
// and with its error otherwise; a batch stopped by a row that could not be
// read appends the documents before that row, then throws its error.
//
// memory is the emptied vector of the documents loaded before, whose memory
// the list takes when it fits, so that the documents are moved into memory
// already in use.
void AppendBatches(_DA_Items& documents, std::vector<DocumentBatch>& batches, std::vector<_DA_Item>& memory) {
    std::size_t total = 0, filled = 0;
    for (const DocumentBatch& batch : batches) {
        total += batch.documents.size();
        if (!batch.documents.empty()) ++filled;
    }
    // One batch alone goes into an empty list as it is (AddLoaded).
    if (filled > 1 && documents.Items.empty()) {
        if (memory.empty() && memory.capacity() >= total && memory.capacity() <= 2 * total + 1024)
            documents.Items.swap(memory);
        documents.Items.reserve(total);
    }
    bool anyRows = false;
    for (DocumentBatch& batch : batches) {
        if (batch.selectFailed) {
            if (!anyRows) return;
            std::rethrow_exception(batch.error);
        }
        anyRows = anyRows || !batch.documents.empty();
        for (const QString& place : batch.places) documents.Places.Add(place);
        for (const QString& issuer : batch.issuers) documents.Issuers.Add(issuer);
        documents.AddLoaded(batch.documents);
        if (batch.error) {
            try {
                std::rethrow_exception(batch.error);
            } catch (const DatabaseError& error) {
                throw UnreadableDocument(batch.unreadableId, error);
            }
        }
    }
}

// The first failure of the batches that is one of reading the archive;
// none when there is no such failure.
FailureCause ReadFailureOf(const std::vector<DocumentBatch>& batches) {
    for (const DocumentBatch& batch : batches) {
        if (!batch.error) continue;
        try {
            std::rethrow_exception(batch.error);
        } catch (const DatabaseError& error) {
            const FailureCause cause = CauseOfDatabaseError(error);
            if (IsArchiveReadFailure(cause)) return cause;
        } catch (...) {
            // Not a database failure.
        }
    }
    return {};
}

// Whether a select of every document tells the places and issuers apart and
// orders them as the two distinct selects do: by the BINARY collation over
// the UTF-8 bytes of texts of text affinity.
bool RowsOrderAsDistinctSelects(TBazaDM& dm) {
    if (!dm.ADOConnection.IsBinaryTextColumn("DOK_ITEMS", "DOK_MIEJSCE") ||
        !dm.ADOConnection.IsBinaryTextColumn("DOK_ITEMS", "DOK_WYSTAWCA"))
        return false;
    if (!dm.RunQuery(QStringLiteral("pragma encoding"), true)) return false;
    const bool utf8 = !dm.ADOQuery.Eof() && dm.ADOQuery.Field(0).AsString() == QLatin1String("UTF-8");
    dm.ADOQuery.Close();
    return utf8;
}

// Fills the places and issuers from the values the batches kept, added in
// the order of the two distinct selects, so that the lists (their entries and
// the spelling kept of texts equal apart from letter case) are the ones
// LoadDistinctValues makes. False, leaving the lists as they were, when the
// batches may not hold every row (a select or a row failed) or hold a value
// the order is not known of.
bool ListsFromRows(const std::vector<DocumentBatch>& batches, _DA_Items& documents) {
    DistinctColumnValues places, issuers;
    for (const DocumentBatch& batch : batches) {
        if (batch.selectFailed || batch.error) return false;
        places.Merge(batch.storedPlaces);
        issuers.Merge(batch.storedIssuers);
    }
    if (!places.Ordered() || !issuers.Ordered()) return false;
    documents.Places.Clear();
    documents.Issuers.Clear();
    for (const QString& place : places.InSelectOrder()) documents.Places.Add(place);
    for (const QString& issuer : issuers.InSelectOrder()) documents.Issuers.Add(issuer);
    return true;
}

// The first column of every row of the select, in order; false when the
// select fails, failure then saying why.
bool ReadFirstColumn(Dataset& rows, const QString& sql, QStringList& into, FailureCause& failure) {
    try {
        rows.Open(sql);
        const DatasetField value = rows.Field(0);
        for (; !rows.Eof(); rows.Next()) into << value.AsString();
        rows.Close();
        return true;
    } catch (const DatabaseError& error) {
        failure = CauseOfDatabaseError(error);
    } catch (...) {
    }
    rows.Close();
    into.clear();
    return false;
}

}  // namespace

int TBazaDM::LoadThreadCount() {
    // Rowids grow with every insert: the highest one tells the archive's size
    // closely enough without counting.
    expectedRows_ = 0;
    if (RunQuery(QStringLiteral("select max(rowid) from DOK_ITEMS"), true)) {
        if (!ADOQuery.Eof()) expectedRows_ = ADOQuery.Field(0).AsInteger();
        ADOQuery.Close();
    }
    if (DocumentLoadThreads > 0) return DocumentLoadThreads;
    // Two processors already read a large archive in some 60% of the time
    // one takes (the freeing of the documents before is shared too).
    return static_cast<int>(std::clamp<qint64>(expectedRows_ / kRowsPerThread, 1, ParallelTaskCount()));
}

bool TBazaDM::OpenReaders(int count) {
    if (readersOf_ != ADOConnection.Generation()) {
        for (auto& reader : readers_) oldReaders_.push_back(std::move(reader));
        readers_.clear();
        idSplit_.Clear();
        readersOf_ = ADOConnection.Generation();
    }
    // Parts must order as the select orders the IDs.
    if (!ADOConnection.IsBinaryTextColumn("DOK_ITEMS", "ID")) return false;
    const QString path = ADOConnection.FilePath();
    while (static_cast<int>(readers_.size()) < count) {
        auto reader = std::make_unique<ReadingConnection>();
        if (!reader->connection.OpenForReading(path)) return false;
        readers_.push_back(std::move(reader));
    }
    return true;
}

bool TBazaDM::LoadDocuments(bool reload) {
    readFailure_ = {};
    try {
        ReadDocuments(reload);
    } catch (const DatabaseError& error) {
        if (!readFailure_.Known()) {
            const FailureCause cause = CauseOfDatabaseError(error);
            if (!IsArchiveReadFailure(cause)) throw;
            readFailure_ = cause;
        }
    }
    if (!readFailure_.Known()) return true;
    // Nothing read from a file that cannot be read is shown as if it were
    // the archive.
    gModel->Documents.Clear();
    const QString message = ArchiveReadFailureMessage(readFailure_, DatabasePath);
    throw DatabaseError(message, message);
}

void TBazaDM::NoteReadFailure(const FailureCause& cause) {
    if (!readFailure_.Known() && IsArchiveReadFailure(cause)) readFailure_ = cause;
}

void TBazaDM::NoteEmptiedFile() {
    // A file emptied by another program reads as an SQLite database without
    // tables, whose selects fail as statements naming an unknown table do.
    if (readFailure_.Known() || !RunQuery(QStringLiteral("select count(*) from sqlite_master"), true)) return;
    const bool empty = ADOQuery.Field(0).AsInteger() == 0;
    ADOQuery.Close();
    if (empty) NoteReadFailure({FailureReason::DatabaseDamaged, {}});
}

void TBazaDM::ReadDocuments(bool reload) {
    _DA_Items& documents = gModel->Documents;
    // The documents loaded before are freed below, by the threads that read
    // the new ones when there are several.
    std::vector<_DA_Item> loadedBefore = documents.TakeDocuments();
    if (reload) {
        gModel->ClearAll();
        LoadCategories();
        LoadObjects();
        LoadPersons();
        gModel->BuildFilterTree();
    } else {
        documents.Clear();
    }

    const QDate today = Today();
    const bool listsFromRows =
        reload && !BuildDocumentQuery(documents.Filter, today).narrowed && RowsOrderAsDistinctSelects(*this);
    const bool listsReader = reload && !listsFromRows;
    const auto loadLists = [this, &documents] {
        LoadDistinctValues(documents.Places, kPlacesSql);
        LoadDistinctValues(documents.Issuers, kIssuersSql);
    };
    int threads = LoadThreadCount();
    // One more reader for the places and issuers of a full reload that
    // does not read them from its rows. The first load after opening an
    // archive reads on fresh readers too: the file is in the system's cache
    // after the check of Connect, and reading it on several threads beats
    // the main connection's warm cache alone.
    if (threads > 1 && !OpenReaders(threads + (listsReader ? 1 : 0))) threads = 1;

    if (threads == 1) {
        oldReaders_.clear();
        if (listsReader) loadLists();
        const DocumentQuery query = BuildDocumentQuery(documents.Filter, today);
        if (!RunQuery(query.sql, true, query.params)) {
            if (listsFromRows) loadLists();
            NoteEmptiedFile();
            return;  // nothing loaded; reported only when the file cannot be read
        }
        std::vector<DocumentBatch> batches(1);
        batches.front().keepStoredValues = listsFromRows;
        // The rows go straight into the memory of the documents before.
        loadedBefore.clear();
        batches.front().documents.swap(loadedBefore);
        ReadDocumentRows(ADOQuery, batches.front());
        if (listsFromRows && !ListsFromRows(batches, documents)) loadLists();
        NoteReadFailure(ReadFailureOf(batches));
        AppendBatches(documents, batches, loadedBefore);
        return;
    }

    // The readers look up persons and objects at once.
    gModel->Persons.PrepareLookups();
    gModel->Objects.PrepareLookups();
    const std::vector<DocumentIdRange> parts = idSplit_.Parts(threads);
    std::vector<DocumentBatch> batches(parts.size());
    for (DocumentBatch& batch : batches) batch.keepStoredValues = listsFromRows;
    // The first part that failed: the parts after it need not be read.
    std::atomic<std::size_t> firstFailed{parts.size()};
    QStringList places, issuers;
    bool placesRead = false, issuersRead = false;
    FailureCause placesFailure, issuersFailure;
    // A check of the pages of a file just opened (Connect) waits while the
    // threads keep every processor busy, and goes on once one of them is
    // done: it takes only time the reading leaves unused.
    const int tasks = threads + (listsReader ? 1 : 0);
    DatabasePageCheck* const check = tasks >= ProcessorCount() ? pageCheck_.get() : nullptr;
    if (check) check->Pause();
    const auto resumeCheck = qScopeGuard([check] {
        if (check) check->Resume();
    });
    RunInParallel(tasks, [&](int task) {
        const auto done = qScopeGuard([check] {
            if (check) check->Resume();
        });
        Dataset& rows = readers_[static_cast<std::size_t>(task)]->rows;
        if (task == threads) {
            placesRead = ReadFirstColumn(rows, kPlacesSql, places, placesFailure);
            issuersRead = ReadFirstColumn(rows, kIssuersSql, issuers, issuersFailure);
            return;
        }
        // First this thread's share of freeing the documents loaded before
        // and of closing the readers of an earlier connection.
        const std::size_t freed = loadedBefore.size();
        for (std::size_t i = freed * task / threads; i < freed * (task + 1) / threads; ++i) {
            const _DA_Item gone = std::move(loadedBefore[i]);
        }
        for (auto i = static_cast<std::size_t>(task); i < oldReaders_.size(); i += static_cast<std::size_t>(threads))
            oldReaders_[i].reset();
        const std::size_t part = static_cast<std::size_t>(task);
        DocumentBatch& batch = batches[part];
        const DocumentQuery query = BuildDocumentQuery(documents.Filter, today, parts[part]);
        try {
            rows.Open(query.sql, query.params);
        } catch (...) {
            batch.selectFailed = true;
            batch.error = std::current_exception();
        }
        // Room for the rows an even split would give, and a quarter more
        // (memory is only reserved, not yet used).
        batch.documents.reserve(static_cast<std::size_t>(expectedRows_ / threads + expectedRows_ / threads / 4));
        if (!batch.selectFailed) ReadDocumentRows(rows, batch, [&] { return firstFailed < part; });
        rows.Close();
        if (batch.error) {
            std::size_t failed = firstFailed;
            while (part < failed && !firstFailed.compare_exchange_weak(failed, part)) {
            }
        }
    });
    if (listsFromRows && !ListsFromRows(batches, documents)) loadLists();
    if (listsReader) {
        // As LoadDistinctValues: a failing select leaves its list empty.
        documents.Places.Clear();
        documents.Issuers.Clear();
        if (placesRead)
            for (const QString& place : places) documents.Places.Add(place);
        if (issuersRead)
            for (const QString& issuer : issuers) documents.Issuers.Add(issuer);
    }
    oldReaders_.clear();
    loadedBefore.clear();  // what is left of them was moved from
    NoteReadFailure(placesFailure);
    NoteReadFailure(issuersFailure);
    NoteReadFailure(ReadFailureOf(batches));
    if (std::any_of(batches.begin(), batches.end(), [](const DocumentBatch& batch) { return batch.selectFailed; }))
        NoteEmptiedFile();
    AppendBatches(documents, batches, loadedBefore);
    idSplit_.Learn(documents.Items);
}
