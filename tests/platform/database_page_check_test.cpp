#include "platform/database_page_check.h"
#include "support/sqlite_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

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

TEST_F(DatabasePageCheckTest, AHeldCheckIsStoppedWhenDropped) {
    auto check = std::make_unique<DatabasePageCheck>(damaged_);
    check->Pause();
    check.reset();  // returns: the held thread is told to stop
}

}  // namespace
