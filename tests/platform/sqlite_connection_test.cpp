/*
 * Tests that SqliteConnection opens a real database, and that for anything that is not a sound
 * database Open fails with a message, closes whatever was open before, and leaves the target's
 * bytes and the folder's listing unchanged. Every bad input is derived from one good database's
 * bytes, kept in memory.
 */
#include "platform/sqlite_connection.h"
#include "platform/dataset.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SqliteConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/");
    }

    // A database of several pages.
    QString MakeDatabase(const QString& name) {
        const QString path = folder_ + name;
        // The refusal test asserts that these 2000 rows make the file larger than 8 blocks of 4096
        // bytes.
        CreateNumberedRowsFile(path, 2000);
        return path;
    }

    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
    QString folder_;
    // One connection serves every case of the loop, so each case also checks that a failed Open
    // drops the database opened before it.
    SqliteConnection connection_;
};

TEST_F(SqliteConnectionTest, OpensAnExistingDatabase) {
    const QString path = MakeDatabase(QStringLiteral("good.dkf"));
    QString error;
    ASSERT_TRUE(connection_.Open(path, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    Dataset query(connection_);
    query.Open(QStringLiteral("select count(*) from T"));
    EXPECT_EQ(query.Field(0).AsInteger(), 2000);
}

TEST_F(SqliteConnectionTest, RefusesWhatIsNotASoundDatabaseAndLeavesItUntouched) {
    const QString good = MakeDatabase(QStringLiteral("template.dkf"));
    const QByteArray database = FileBytes(good);
    ASSERT_GT(database.size(), 4096 * 8);
    QFile::remove(good);

    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}},
        {"text file", [&](const QString& path) { WriteFile(path, "Dokumenty: faktura, umowa\n"); }},
        {"empty file", [&](const QString& path) { WriteFile(path, QByteArray()); }},
        {"header only", [&](const QString& path) { WriteFile(path, database.left(100)); }},
        {"folder", [](const QString& path) { QDir().mkpath(path); }},
        {"damaged pages",
         [&](const QString& path) {
             QByteArray damaged = database;
             // Overwrites bytes 12288 to 20479, the fourth and fifth 4096-byte blocks, with
             // varying values and leaves the header intact.
             for (int i = 4096 * 3; i < 4096 * 5; ++i) damaged[i] = static_cast<char>(i * 37);
             WriteFile(path, damaged);
         }},
        {"damaged schema",
         [&](const QString& path) {
             QByteArray damaged = database;
             // Keeps SQLite's 100-byte file header and fills the rest of the first 4096-byte block
             // with one byte value.
             for (int i = 100; i < 4096; ++i) damaged[i] = '\x7f';
             WriteFile(path, damaged);
         }},
        {"cut short", [&](const QString& path) { WriteFile(path, database.left(database.size() / 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // previous.dkf is rewritten each round, so a database is always open when the bad Open is
        // tried.
        ASSERT_TRUE(connection_.Open(MakeDatabase(QStringLiteral("previous.dkf"))));
        const QString path = folder_ + QStringLiteral("archive.dkf");
        c.make(path);
        // The snapshots are taken after the case has built its input and before Open, so any file
        // that Open creates shows up as a difference.
        const QStringList entries = FolderEntries(folder_);
        const QByteArray bytes = FileBytes(path);

        QString error;
        EXPECT_FALSE(connection_.Open(path, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(connection_.IsOpen());  // the previous database is closed too
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_EQ(FolderEntries(folder_), entries);  // no journal, WAL or new file

        // Both removals run because the path may be a folder, a file or absent.
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

}  // namespace
