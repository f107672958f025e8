// The document list's reload (TBazaDM::LoadDocuments) over a generated
// archive of 100 000 documents, each case beside a plain scan of the same
// rows through the SQLite API (the same select on a connection of its own
// with the program's page cache, every column read as text).

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document_query.h"
#include "platform/sqlite_connection.h"
#include "platform/unicode_like.h"
#include "support/archive_generator.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
void ScanRows(benchmark::State& state, Filter filter) {
    Archive& archive = TheArchive();
    SetFilter(filter);
    const DocumentQuery query = BuildDocumentQuery(gModel->Documents.Filter, QDate::currentDate());
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archive.Path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterUnicodeLike(db);
    sqlite3_exec(db, kCacheSizePragma, nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, query.sql.toUtf8().constData(), -1, &stmt, nullptr);
    std::vector<QByteArray> texts;
    for (const QVariant& value : query.params) texts.push_back(value.toString().toUtf8());
    long long rows = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i)
            if (query.params[i].typeId() == QMetaType::Int)
                sqlite3_bind_int(stmt, static_cast<int>(i) + 1, query.params[i].toInt());
            else
                sqlite3_bind_text(stmt, static_cast<int>(i) + 1, texts[i].constData(),
                                  static_cast<int>(texts[i].size()), SQLITE_STATIC);
        rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}

void LoadDocuments(benchmark::State& state, Filter filter, bool reload) {
    Archive& archive = TheArchive();
    SetFilter(filter);
    for (auto _ : state) archive.Dm().LoadDocuments(reload);
    state.counters["rows"] = gModel->Documents.Count();
}

const Filter kAll{1, QString(), QString()};
const Filter kPerson{5, QStringLiteral("person"), QString()};
const Filter kValidFromToday{7, QStringLiteral("4"), QString()};
const Filter kTwoWords{1, QString(), QStringLiteral("umowa 2016")};

}  // namespace

int main(int argc, char** argv) {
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
        benchmark::RegisterBenchmark((std::string("BM_Scan/") + c.name).c_str(), ScanRows, c.filter)
            ->Unit(benchmark::kMillisecond)
            ->MinWarmUpTime(1)
            ->MinTime(2);
        benchmark::RegisterBenchmark((std::string("BM_LoadDocuments/") + c.name).c_str(), LoadDocuments, c.filter,
                                     c.reload)
            ->Unit(benchmark::kMillisecond)
            ->MinWarmUpTime(1)
            ->MinTime(2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
