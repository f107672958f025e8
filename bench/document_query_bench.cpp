// The document list's reload (TBazaDM::LoadDocuments) over a generated
// archive of 100 000 documents, each case beside a plain scan of the same
// rows through the SQLite API (the same select on a connection of its own
// with the program's page cache, every column read as text), timed in turn
// in every iteration; "ratio" is the reload's time over the scan's.

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document_query.h"
#include "platform/sqlite_connection.h"
#include "platform/unicode_like.h"
#include "support/archive_generator.h"
#include "support/benchmark_program.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

class Archive {
public:
    Archive() {
        path_ = CreateGeneratedArchive(dir_.path(), dm_, ArchiveSize());
        personId_ = FirstGeneratedPersonId(dm_);
        dm_.LoadDocuments(true);  // dictionaries for the display texts of plain reloads
        std::fprintf(stderr, "archive: %d documents, %lld bytes\n", gModel->Documents.Count(),
                     static_cast<long long>(QFile(path_).size()));
    }

    TBazaDM& Dm() { return dm_; }
    const QString& Path() const { return path_; }
    const QString& PersonId() const { return personId_; }

private:
    QTemporaryDir dir_;
    QString path_;
    TBazaDM dm_;
    QString personId_;
};

Archive& TheArchive() {
    static Archive archive;
    return archive;
}

struct Filter {
    int kind;
    QString value;
    QString search;
};

void SetFilter(const Filter& filter) {
    _DA_Filtr& state = gModel->Documents.Filter;
    state.Kind = filter.kind;
    state.Value = filter.value == QLatin1String("person") ? TheArchive().PersonId() : filter.value;
    state.SearchText = filter.search;
}

// Reference: the same select on a connection of its own, every column of
// every row read as text.
class ScanReference {
public:
    explicit ScanReference(const Filter& filter) {
        SetFilter(filter);
        query_ = BuildDocumentQuery(gModel->Documents.Filter, QDate::currentDate());
        sqlite3_open_v2(QFile::encodeName(TheArchive().Path()).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        RegisterUnicodeLike(db_);
        sqlite3_exec(db_, kCacheSizePragma, nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, query_.sql.toUtf8().constData(), -1, &stmt_, nullptr);
        for (const QVariant& value : query_.params) texts_.push_back(value.toString().toUtf8());
    }
    ~ScanReference() {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }

    // Rows read.
    long long Run() {
        for (size_t i = 0; i < texts_.size(); ++i)
            if (query_.params[i].typeId() == QMetaType::Int)
                sqlite3_bind_int(stmt_, static_cast<int>(i) + 1, query_.params[i].toInt());
            else
                sqlite3_bind_text(stmt_, static_cast<int>(i) + 1, texts_[i].constData(),
                                  static_cast<int>(texts_[i].size()), SQLITE_STATIC);
        long long rows = 0;
        const int columns = sqlite3_column_count(stmt_);
        while (sqlite3_step(stmt_) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt_, c));
            ++rows;
        }
        sqlite3_reset(stmt_);
        return rows;
    }

private:
    DocumentQuery query_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<QByteArray> texts_;
};

double Milliseconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times the scan, then LoadDocuments, one right after the
// other, so both see the same load of the machine; the reported time is
// LoadDocuments', beside the scan's and their ratio.
void LoadDocuments(benchmark::State& state, Filter filter, bool reload) {
    Archive& archive = TheArchive();
    ScanReference scan(filter);
    double scanMs = 0, loadMs = 0;
    long long rows = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        rows = scan.Run();
        scanMs += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        archive.Dm().LoadDocuments(reload);
        const double load = Milliseconds(start);
        loadMs += load;
        state.SetIterationTime(load / 1000);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(gModel->Documents.Count());
    state.counters["scan_rows"] = static_cast<double>(rows);
    state.counters["scan_ms"] = scanMs / iterations;
    state.counters["ratio"] = loadMs / scanMs;
}

const Filter kAll{1, QString(), QString()};
const Filter kPerson{5, QStringLiteral("person"), QString()};
const Filter kValidFromToday{7, QStringLiteral("4"), QString()};
const Filter kTwoWords{1, QString(), QStringLiteral("umowa 2016")};

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    QCoreApplication app(argc, argv);
    const struct {
        const char* name;
        Filter filter;
        bool reload;
    } cases[] = {
        {"FullReload", kAll, true},
        {"PlainReload/All", kAll, false},
        {"PlainReload/Person", kPerson, false},
        {"PlainReload/Validity", kValidFromToday, false},
        {"PlainReload/TwoWords", kTwoWords, false},
    };
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark((std::string("BM_LoadDocuments/") + c.name).c_str(), LoadDocuments, c.filter,
                                     c.reload)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinWarmUpTime(WarmUpSeconds(1))
            ->MinTime(MinSeconds(3));
    }
    if (!program.Start(argc, argv)) return 1;
    return program.Run();
}
