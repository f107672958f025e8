// The locale-aware text orders outside the document list: a sorted list of
// distinct texts built by binary insertion (the places and issuers of a
// reload) and the sort of a dictionary (the persons of a generated archive,
// as every full reload sorts them), each beside the same work done with a
// QCollator of the default locale (its comparisons, or its keys), timed in
// turn in every iteration.

#include "data/archive_model.h"
#include "platform/allocator_options.h"
#include "platform/sorted_string_list.h"
#include "support/generated_archive.h"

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

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Distinct texts of a generated archive (document names, places, issuers),
// in a shuffled order.
const QStringList& DistinctTexts() {
    static const QStringList texts = [] {
        _DA_Baza model;
        GeneratedArchiveSize size;
        size.documents = 30000;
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
BENCHMARK(BM_SortedListOfDistinctTexts)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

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
BENCHMARK(BM_SortPersons)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseManualTime()->ArgNames({"persons"});

}  // namespace

int main(int argc, char** argv) {
    SetUpAllocator();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("pl_PL")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
