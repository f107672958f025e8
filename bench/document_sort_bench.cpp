// Sorting the document list of a generated archive (100 000 documents with
// two files, two photos and two persons each) by every sort key, both
// directions, beside a plain std::sort of the same documents' precomputed
// collation keys; and the memory a loaded document takes, beside the size of
// its own texts. Then the program's other text orders: a sorted list of
// distinct texts built by binary insertion (the places and issuers of a
// reload) and the sort of a dictionary (the persons of a generated archive,
// as every full reload sorts them), each beside the same work done with a
// QCollator of the default locale (its comparisons, or its keys), timed in
// turn in every iteration.

#include "data/archive_model.h"
#include "data/document_sort.h"
#include "platform/sorted_string_list.h"
#include "support/benchmark_program.h"
#include "support/generated_archive.h"
#include "support/heap_bytes.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>

namespace {

GeneratedArchiveSize BenchArchiveSize() {
    return GeneratedArchiveSize{};
}

_DA_Baza& Archive() {
    static bool filled = [] {
        FillGeneratedArchive(gModelInstance, BenchArchiveSize());
        return true;
    }();
    (void)filled;
    return gModelInstance;
}

void BM_Sort(benchmark::State& state) {
    _DA_Items& documents = Archive().Documents;
    documents.Filter.SortKey = static_cast<int>(state.range(0));
    documents.Filter.Ascending = state.range(1) != 0;
    for (auto _ : state) {
        documents.Sort();
        benchmark::DoNotOptimize(documents.Order.data());
    }
    state.SetLabel(documents.Filter.Ascending ? "ascending" : "descending");
}
BENCHMARK(BM_Sort)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"key", "asc"});

// The same sort with no name keys kept from an earlier sort: every key made.
void BM_SortMakingEveryKey(benchmark::State& state) {
    const _DA_Items& documents = Archive().Documents;
    const int sortKey = static_cast<int>(state.range(0));
    const bool ascending = state.range(1) != 0;
    for (auto _ : state) {
        const std::vector<int> order = SortedDocumentOrder(documents.Items, sortKey, ascending);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetLabel(ascending ? "ascending" : "descending");
}
BENCHMARK(BM_SortMakingEveryKey)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"key", "asc"});

// The first sort after a reload (every key made) by category, the first
// column click a user makes, beside a repeated sort with the keys kept from
// the last one, timed in turn in every iteration.
void BM_FirstSortAfterReload(benchmark::State& state) {
    const _DA_Items& documents = Archive().Documents;
    const int sortKey = static_cast<int>(state.range(0));
    KeptDocumentSortKeys kept;
    SortedDocumentOrder(documents.Items, sortKey, true, kept);
    double referenceMs = 0, firstMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SortedDocumentOrder(documents.Items, sortKey, true, kept).data());
        referenceMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SortedDocumentOrder(documents.Items, sortKey, true).data());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        firstMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["kept_keys_ms"] = referenceMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = firstMs / referenceMs;
}
BENCHMARK(BM_FirstSortAfterReload)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(MinSeconds(2))
    ->ArgNames({"key"});

// Part of the sort: making the keys alone.
void BM_MakeKeys(benchmark::State& state) {
    for (auto _ : state) {
        const DocumentSortKeys keys(Archive().Documents.Items, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(&keys);
    }
}
BENCHMARK(BM_MakeKeys)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->ArgNames({"key"});

// Reference: std::sort of document indexes by the same collation keys, made
// before timing.
void BM_StdSortReference(benchmark::State& state) {
    const DocumentSortKeys keys(Archive().Documents.Items, static_cast<int>(state.range(0)));
    std::vector<int> order(keys.Count());
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.Less(a, b); });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_StdSortReference)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->ArgNames({"key"});

qsizetype TextBytes(const QString& text) {
    return text.size() * qsizetype(sizeof(QChar));
}

// The UTF-16 bytes of every text a document holds.
qsizetype OwnTextBytes(const _DA_Item& document) {
    qsizetype bytes = 0;
    for (const QString* text :
         {&document.Id, &document.Photo, &document.Name, &document.Date, &document.Priority, &document.InsertDate,
          &document.PersonsText, &document.ObjectsText, &document.Category1, &document.Category2, &document.DocNumber,
          &document.DocDate, &document.DocPlace, &document.DocIssuer, &document.Tags, &document.Remarks})
        bytes += TextBytes(*text);
    for (const P_DocFiles* files : {&document.Photos, &document.Files})
        for (const P_DocFile& file : files->Items)
            bytes += TextBytes(file.DisplayName) + TextBytes(file.DateText) + TextBytes(file.StoredName);
    for (const P_ListaID* ids : {&document.PersonIds, &document.ObjectIds})
        for (const QString& id : ids->Ids) bytes += TextBytes(id);
    return bytes;
}

// Memory held by the document list per document after loading the
// generated documents (as rows read from a database: every text its own
// copy) and sorting them by category and by name (the keys kept for the next
// sort), beside the bytes of the documents' own texts: the resident bytes
// the process gained, and with the C library's allocator the bytes of its
// heap blocks in use as well (support/heap_bytes.h).
void BM_LoadedDocumentMemory(benchmark::State& state) {
    _DA_Baza& model = Archive();
    double residentPerDocument = 0;
    double inUsePerDocument = 0;
    double textPerDocument = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* loaded = new _DA_Items;
        const HeldMemory before = MemoryHeld();
        std::vector<_DA_Item> rows = GenerateDocuments(model, BenchArchiveSize(), 11);
        qsizetype textBytes = 0;
        for (const _DA_Item& row : rows) textBytes += OwnTextBytes(row);
        state.ResumeTiming();
        for (_DA_Item& row : rows) {
            row.BuildDisplayTexts();
            loaded->Add(std::move(row));
        }
        state.PauseTiming();
        for (int sortKey : {2, 1}) {  // both kinds of kept keys filled
            loaded->Filter.SortKey = sortKey;
            loaded->Sort();
        }
        rows = {};  // what was moved out of stays with the list
        const HeldMemory after = MemoryHeld();
        const double count = loaded->Count();
        residentPerDocument = (double(after.resident) - double(before.resident)) / count;
        inUsePerDocument = (double(after.inUse) - double(before.inUse)) / count;
        textPerDocument = double(textBytes) / count;
        delete loaded;
        state.ResumeTiming();
    }
    state.counters["resident_bytes_per_document"] = residentPerDocument;
    if (inUsePerDocument > 0) state.counters["bytes_per_document"] = inUsePerDocument;
    state.counters["ref_text_bytes_per_document"] = textPerDocument;
    state.SetLabel(HeapAllocatorName());
}
BENCHMARK(BM_LoadedDocumentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Distinct texts of a generated archive (document names, places, issuers),
// in a shuffled order.
const QStringList& DistinctTexts() {
    static const QStringList texts = [] {
        _DA_Baza model;
        GeneratedArchiveSize size;
        size.documents = Sized(30000, 300);
        GenerateDictionaries(model, size);
        QSet<QString> seen;
        QStringList distinct;
        for (const _DA_Item& document : GenerateDocuments(model, size)) {
            for (const QString* text : {&document.Name, &document.DocPlace, &document.DocIssuer}) {
                const QString folded = text->toCaseFolded();
                if (!seen.contains(folded)) {
                    seen.insert(folded);
                    distinct << *text;
                }
            }
        }
        std::mt19937 random(5);
        std::shuffle(distinct.begin(), distinct.end(), random);
        return distinct;
    }();
    return texts;
}

// Reference: the same binary insertion comparing through QCollator.
void InsertWithQCollator(const QStringList& texts, const QCollator& collator, QStringList& lines) {
    for (const QString& text : texts) {
        const auto place =
            std::lower_bound(lines.begin(), lines.end(), text,
                             [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        if (place == lines.end() || collator.compare(*place, text) != 0) lines.insert(place, text);
    }
}

void BM_SortedListOfDistinctTexts(benchmark::State& state) {
    const QStringList& texts = DistinctTexts();
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    double referenceMs = 0, listMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        QStringList lines;
        InsertWithQCollator(texts, collator, lines);
        benchmark::DoNotOptimize(lines.data());
        referenceMs += MillisecondsSince(start);
        start = std::chrono::steady_clock::now();
        SortedStringList list;
        for (const QString& text : texts) list.Add(text);
        benchmark::DoNotOptimize(&list);
        const double ms = MillisecondsSince(start);
        listMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["texts"] = texts.size();
    state.counters["qcollator_ms"] = referenceMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = listMs / referenceMs;
}
BENCHMARK(BM_SortedListOfDistinctTexts)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(MinSeconds(2));

void BM_SortPersons(benchmark::State& state) {
    _DA_Baza model;
    GeneratedArchiveSize size;
    size.persons = static_cast<int>(state.range(0));
    GenerateDictionaries(model, size);
    std::vector<_DA_Osoba> shuffled;
    for (int i = 0; i < model.Persons.Count(); ++i) shuffled.push_back(*model.Persons.Item(i));
    std::mt19937 random(3);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    QCollator collator{QLocale()};
    double referenceMs = 0, sortMs = 0;
    for (auto _ : state) {
        _DA_Osoby persons;
        for (const _DA_Osoba& person : shuffled) persons.Add(person);
        std::vector<_DA_Osoba> plain = shuffled;
        auto start = std::chrono::steady_clock::now();
        // Reference: QCollator's keys of the display texts, std::sort, and the
        // records put in that order, as the dictionary does it.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(plain.size());
        for (const _DA_Osoba& person : plain) keys.push_back(collator.sortKey(person.DisplayText()));
        std::vector<std::size_t> order(plain.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(),
                  [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
        std::vector<_DA_Osoba> sorted;
        sorted.reserve(plain.size());
        for (const std::size_t index : order) sorted.push_back(std::move(plain[index]));
        plain.swap(sorted);
        benchmark::DoNotOptimize(plain.data());
        referenceMs += MillisecondsSince(start);
        start = std::chrono::steady_clock::now();
        persons.Sort();
        benchmark::DoNotOptimize(persons.Item(0));
        const double ms = MillisecondsSince(start);
        sortMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["qcollator_ms"] = referenceMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = sortMs / referenceMs;
}
BENCHMARK(BM_SortPersons)
    ->Arg(Sized(2000, 100))
    ->Arg(Sized(50000, 200))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ArgNames({"persons"});

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("pl_PL")));
    if (!program.Start(argc, argv)) return 1;
    return program.Run();
}
