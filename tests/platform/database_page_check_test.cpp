#include "platform/database_page_check.h"
#include "support/sqlite_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// How many descriptors and memory views of the file this process holds.
int HeldOnFile(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    int held = 0;
    for (const QFileInfo& descriptor : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
        if (descriptor.symLinkTarget() == file) ++held;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly))
        for (const QByteArray& line : maps.readAll().split('\n'))
            if (line.endsWith(file.toUtf8())) ++held;
    return held;
}

// A database of a few hundred pages, so that a check lasts a while, and a
// copy of it with its last page damaged.
class DatabasePageCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        sound_ = dir_.path() + QStringLiteral("/cale.dkf");
        CreateNumberedRowsFile(sound_, 20000);
        damaged_ = dir_.path() + QStringLiteral("/uszkodzone.dkf");
        ASSERT_TRUE(QFile::copy(sound_, damaged_));
        const int pages = QueryFile(damaged_, QStringLiteral("pragma page_count")).front().front().toInt();
        ASSERT_GT(pages, 100);
        DamageDatabasePage(damaged_, pages);
    }

    QTemporaryDir dir_;
    QString sound_, damaged_;
};

TEST_F(DatabasePageCheckTest, AHeldCheckStillAnswersWhenAskedOrResumedFromAnotherThread) {
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound" : "damaged");
        const QString& path = sound ? sound_ : damaged_;
        {
            DatabasePageCheck check(path);
            check.Pause();
            EXPECT_EQ(check.Sound(), sound);  // asking lets it go on
        }
        {
            DatabasePageCheck check(path);
            check.Pause();
            check.Pause();
            std::thread other([&check] { check.Resume(); });
            other.join();
            check.Resume();  // not held any more: nothing
            QString error;
            EXPECT_EQ(check.Sound(&error), sound);
            EXPECT_EQ(error.isEmpty(), sound);
        }
    }
}

TEST_F(DatabasePageCheckTest, AHeldCheckIsStoppedWhenDroppedAndLetsGoOfTheFile) {
    ASSERT_EQ(HeldOnFile(sound_), 0);
    auto check = std::make_unique<DatabasePageCheck>(sound_);
    check->Pause();
    // Held in the middle: it has the file open.
    const QDeadlineTimer deadline(10000);
    while (HeldOnFile(sound_) == 0 && !deadline.hasExpired()) QThread::msleep(5);
    ASSERT_GT(HeldOnFile(sound_), 0) << "the check did not start";

    check.reset();  // returns: the held thread is told to stop, and has ended
    EXPECT_EQ(HeldOnFile(sound_), 0);
}

}  // namespace
