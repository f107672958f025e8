#include "platform/shared_read_mapping.h"
#include "platform/database_error.h"
#include "platform/dataset.h"
#include "platform/sqlite_connection.h"
#include "support/failing_disk.h"
#include "support/private_mounts.h"
#include "support/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <memory>

namespace {

// The lengths of the views of the file this process has mapped, from
// /proc/self/maps.
std::vector<qint64> MappedViews(const QString& path) {
    std::vector<qint64> views;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return views;
    const QByteArray file = QFileInfo(path).canonicalFilePath().toUtf8();
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.endsWith(file)) continue;
        const QList<QByteArray> range = line.split(' ').front().split('-');
        views.push_back(range[1].toLongLong(nullptr, 16) - range[0].toLongLong(nullptr, 16));
    }
    return views;
}

// The first column of the query's first row, as text.
QString Answer(SqliteConnection& connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.Handle(), sql, -1, &statement, nullptr) != SQLITE_OK) return QStringLiteral("?");
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    if (sqlite3_step(statement) != SQLITE_ROW) return QStringLiteral("-");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
}

// What the rows hold, read by a query that touches every page of the table.
constexpr const char* kContents = "select count(*) || ' ' || sum(length(NAME)) || ' ' || max(ID) from T";

class SharedReadMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("archiwum.dkf"));
        CreateNumberedRowsFile(path_, 3000);
    }

    // The same query through a connection of SQLite's own.
    QString Expected() const { return QueryFile(path_, QString::fromLatin1(kContents)).front().front().toString(); }

    static qint64 PageRounded(qint64 bytes) { return (bytes + 4095) / 4096 * 4096; }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(SharedReadMappingTest, ReadersOfOneFileShareOneViewOfItAndReadWhatSQLiteReads) {
    ASSERT_NE(SharedReadMappingVfs(), nullptr);
    {
        std::array<SqliteConnection, 3> readers;
        for (SqliteConnection& reader : readers) {
            ASSERT_TRUE(reader.OpenForReading(path_));
            EXPECT_EQ(Answer(reader, kContents), Expected());
        }
        EXPECT_EQ(SharedReadMappingCount(), 1);
        EXPECT_EQ(MappedViews(path_), std::vector<qint64>{PageRounded(QFileInfo(path_).size())});

        // A reader that maps nothing reads the file as well.
        SqliteConnection unmapped;
        ASSERT_TRUE(unmapped.OpenForReading(path_));
        sqlite3_exec(unmapped.Handle(), "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
        EXPECT_EQ(Answer(unmapped, kContents), Expected());
        EXPECT_EQ(MappedViews(path_).size(), 1U);
    }
    // The view goes with its last reader.
    EXPECT_EQ(SharedReadMappingCount(), 0);
    EXPECT_TRUE(MappedViews(path_).empty());
}

TEST_F(SharedReadMappingTest, ReadersFollowTheFileAsAnotherConnectionGrowsAndShrinksIt) {
    SqliteConnection first, second;
    ASSERT_TRUE(first.OpenForReading(path_));
    ASSERT_TRUE(second.OpenForReading(path_));
    ASSERT_EQ(Answer(first, kContents), Expected());
    ASSERT_EQ(Answer(second, kContents), Expected());
    const qint64 before = QFileInfo(path_).size();

    ExecuteInFile(path_, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3001 UNION ALL SELECT i + 1 FROM n"
                                        " WHERE i < 40000) INSERT INTO T SELECT 'id' || i,"
                                        " 'Dokument dopisany później ' || i FROM n;"));
    const qint64 grown = QFileInfo(path_).size();
    ASSERT_GT(grown, 4 * before);
    for (SqliteConnection* reader : {&first, &second}) EXPECT_EQ(Answer(*reader, kContents), Expected());
    // One view of the whole grown file, the one before let go.
    EXPECT_EQ(SharedReadMappingCount(), 1);
    EXPECT_EQ(MappedViews(path_), std::vector<qint64>{PageRounded(grown)});

    ExecuteInFile(path_, QStringLiteral("DELETE FROM T WHERE rowid > 500; VACUUM;"));
    const qint64 shrunk = QFileInfo(path_).size();
    ASSERT_LT(shrunk, before);
    for (SqliteConnection* reader : {&first, &second}) EXPECT_EQ(Answer(*reader, kContents), Expected());
    EXPECT_EQ(Answer(first, "select count(*) from T"), QStringLiteral("500"));
    EXPECT_EQ(MappedViews(path_), std::vector<qint64>{PageRounded(shrunk)});
}

// A file another program cuts short while readers are in the middle of it:
// the pages gone are mapped still, and reading one is a fault of the mapped
// memory, not an error SQLite sees. Each reader's read fails as reading a
// damaged file does, and the program goes on.
TEST_F(SharedReadMappingTest, AFileCutShortUnderItsReadersFailsTheirReadsAndTheProgramGoesOn) {
    CreateNumberedRowsFile(path_, 20000);
    std::array<SqliteConnection, 3> readers;
    std::vector<std::unique_ptr<Dataset>> rows;
    for (SqliteConnection& reader : readers) {
        ASSERT_TRUE(reader.OpenForReading(path_));
        rows.push_back(std::make_unique<Dataset>(reader));
        rows.back()->Open(QStringLiteral("select ID, NAME from T"));
        ASSERT_FALSE(rows.back()->Eof());
    }
    ASSERT_EQ(SharedReadMappingCount(), 1);

    CutDatabaseFile(path_, 2);
    for (const auto& reading : rows) {
        try {
            for (const DatasetField name = reading->Field(1); !reading->Eof(); reading->Next())
                ASSERT_TRUE(name.AsString().startsWith(QLatin1String("Nazwa dokumentu numer ")));
            ADD_FAILURE() << "the rows of a file cut short read to their end";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.Code() & 0xFF, SQLITE_CORRUPT) << error.what();
        }
    }
    // A new statement and a new reader find the file damaged, as SQLite
    // finds a file cut short between statements.
    Dataset again(readers.front());
    try {
        again.Open(QStringLiteral("select count(*) from T"));
        ADD_FAILURE() << "a file cut short counted its rows";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.Code() & 0xFF, SQLITE_CORRUPT) << error.what();
    }
    SqliteConnection later;
    ASSERT_TRUE(later.OpenForReading(path_));
    EXPECT_THROW(Dataset(later).Open(QStringLiteral("select count(*) from T")), DatabaseError);
}

// The check of every page, cut off in the middle of its reading, finds the
// file damaged and says so.
TEST_F(SharedReadMappingTest, ACheckOfAFileCutShortUnderItFindsItDamaged) {
    CreateNumberedRowsFile(path_, 20000);
    const CutShortWhileReading cut(path_, 2);
    SqliteConnection reader;
    ASSERT_TRUE(reader.OpenForReading(path_));
    QString error;
    EXPECT_FALSE(reader.CheckPages(error));
    EXPECT_TRUE(cut.Cut());
    EXPECT_FALSE(error.isEmpty());
}

// A disk that fails mid-read (a bad sector): the mapped pages that cannot be
// read fail the select and the check of every page as a disk error, and the
// program goes on.
TEST_F(SharedReadMappingTest, PagesOnABadSectorFailTheReadsAsADiskError) {
    if (!InPrivateMounts()) return RunThisTestWithFailingDisk();
    CreateNumberedRowsFile(path_, 20000);
    const qint64 size = QFileInfo(path_).size();
    const FailingDisk disk(path_, size / 2, size - size / 2);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNotMounted().toStdString();
    SqliteConnection reader;
    ASSERT_TRUE(reader.OpenForReading(disk.FilePath()));
    try {
        Dataset(reader).Open(QString::fromLatin1(kContents));
        ADD_FAILURE() << "a file half of whose pages cannot be read was read";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.Code(), SQLITE_IOERR_READ) << error.what();
        EXPECT_EQ(error.SystemError(), EIO);
    }
    SqliteConnection checker;
    ASSERT_TRUE(checker.OpenForReading(disk.FilePath()));
    QString error;
    EXPECT_FALSE(checker.CheckPages(error));
    EXPECT_EQ(checker.FailureCode(), SQLITE_IOERR_READ) << error.toStdString();
    EXPECT_EQ(checker.FailureSystemError(), EIO);
}

}  // namespace
