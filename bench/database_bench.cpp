// The Unicode LIKE over 100 000 document names, beside SQLite's own ASCII
// LIKE on the same rows; and opening an archive-sized file (with its quick
// integrity check) beside a bare sqlite3_open and schema read.

#include "platform/dataset.h"
#include "platform/sqlite_connection.h"
#include "support/benchmark_program.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Rows generated, and also the items counted per LIKE query.
const int kDocuments = Sized(100000, 1000);

// A file with DOK_ITEMS rows of realistic size: names of a few Polish words,
// attachment lists of GUID names, remarks.
class Archive {
public:
    // Built through the bare SQLite API. All inserts run inside the transaction opened by the
    // BEGIN in the same script, and it is committed once at the end.
    Archive() {
        path_ = dir_.path() + QStringLiteral("/bench.dkf");
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path_).constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE DOK_ITEMS (ID TEXT PRIMARY KEY, DATE_INSERT TEXT, Nazwa TEXT, TAGI TEXT,"
                     " WL_UWAGI TEXT, DOKUMENTY TEXT); BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO DOK_ITEMS VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
        const QStringList words = {"Faktura",  "umowa",      "najmu", "polisa", "ubezpieczenie", "Żółty",
                                   "samochód", "gwarancja",  "Łódź",  "prąd",   "rachunek",      "świadectwo",
                                   "akt",      "notarialny", "gaz",   "woda",   "mieszkanie",    "ZUS"};
        QRandomGenerator random(42);
        for (int i = 0; i < kDocuments; ++i) {
            QStringList name;
            // The bound is redrawn on every pass, yet a name always has between three and five
            // words.
            for (int w = 0; w < 3 + random.bounded(3); ++w) name << words[random.bounded(words.size())];
            QString files = QStringLiteral("#ZDJ#");
            // Zero to three attachment entries per row, the bound again redrawn on each check.
            for (int f = 0; f < random.bounded(4); ++f)
                files += QStringLiteral("{%1}.jpg$skan %2.jpg$2016-03-05$").arg(random.generate()).arg(f);
            // Values follow the table's column order. The ID is the zero-padded index and a random
            // number in braces; the date and tags are fixed, and the remarks are 120 bytes.
            const QByteArray values[] = {
                QStringLiteral("{%1-%2}").arg(i, 8, 10, QLatin1Char('0')).arg(random.generate()).toUtf8(),
                QByteArray("2016-03-05"),
                name.join(QLatin1Char(' ')).toUtf8(),
                QByteArray("dom;auto;"),
                QByteArray(120, 'u'),
                files.toUtf8()};
            for (int c = 0; c < 6; ++c)
                sqlite3_bind_text(insert, c + 1, values[c].constData(), static_cast<int>(values[c].size()),
                                  SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // Resetting lets the one prepared insert be reused for every row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    const QString& Path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Built on first use; the LIKE benchmarks call it before their timed loops.
Archive& TheArchive() {
    static Archive archive;
    return archive;
}

// The pattern is a bound parameter, so one statement serves every pattern.
const char* const kCount = "select count(*) from DOK_ITEMS where Nazwa like ?";

// Reference: SQLite's built-in LIKE (ASCII case folding only).
void BM_BuiltInLike(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(TheArchive().Path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kCount, -1, &stmt, nullptr);
    for (auto _ : state) {
        // SQLITE_STATIC is enough because the pattern is a string literal.
        sqlite3_bind_text(stmt, 1, "%faktura%", -1, SQLITE_STATIC);
        sqlite3_step(stmt);
        benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Throughput counts every row scanned, not only the matches.
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void UnicodeLike(benchmark::State& state, const QString& pattern) {
    SqliteConnection connection;
    connection.Open(TheArchive().Path());
    Dataset query(connection);
    for (auto _ : state) {
        // Each iteration reopens the query with the pattern, so the program's open path is timed
        // along with the scan.
        query.Open(QString::fromLatin1(kCount), {pattern});
        benchmark::DoNotOptimize(query.Field(0).AsInteger());
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void BM_UnicodeLike(benchmark::State& state) {
    UnicodeLike(state, QStringLiteral("%faktura%"));
}

void BM_UnicodeLikePolish(benchmark::State& state) {
    // Capital Polish letters, which find "Łódź" only when case folding covers letters beyond
    // ASCII.
    UnicodeLike(state, QStringLiteral("%ŁÓDŹ%"));
}

// Reference: a bare open that reads the schema.
void BM_OpenBare(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(TheArchive().Path());
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Opening alone is lazy; a statement makes SQLite read the schema, so the bare open is
        // timed with that read.
        sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

void BM_OpenChecked(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh connection each iteration, closed when it leaves scope, so each iteration times
        // a full open.
        SqliteConnection connection;
        benchmark::DoNotOptimize(connection.Open(TheArchive().Path()));
    }
}

BENCHMARK(BM_BuiltInLike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeLike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeLikePolish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChecked)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    // A core application is enough here, since nothing is drawn.
    QCoreApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    return program.Run();
}
