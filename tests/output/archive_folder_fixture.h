#pragma once

#include "output/archive_outcome.h"
#include "output/backup_contents.h"
#include "platform/file_name_bytes.h"
#include "platform/folder_tree.h"
#include "support/private_home.h"
#include "support/zip_test_tools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <vector>

// An archive's data folder as a backup sees it: attachments of the kinds
// and sizes that matter (a photo spanning several compression pieces, a
// long compressible text, an empty file, a Polish name in a sub-folder, a
// hidden file) beside the database file, plus an empty folder for output.
class ArchiveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        data = root.path() + QStringLiteral("/dane/");
        output = root.path() + QStringLiteral("/wynik/");
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("DK_Files/skany")));
        ASSERT_TRUE(QDir().mkpath(output));
        Put(QStringLiteral("DK_Files/{0A1B2C3D}.jpg"), RandomBytes(3 * 1024 * 1024 + 12345, 7));
        Put(QStringLiteral("DK_Files/{11111111}.txt"), PolishText(2 * 1024 * 1024 + 99));
        Put(QStringLiteral("DK_Files/pusty.txt"), {});
        Put(QStringLiteral("DK_Files/.ukryty"), QByteArray("ukryty plik"));
        Put(QStringLiteral("DK_Files/skany/Zażółć gęślą jaźń.pdf"), RandomBytes(40000, 3));
        Put(QStringLiteral("archiwum.dkf"), PolishText(150000));
    }

    // Names that are not UTF-8 too (QTemporaryDir's removal leaves them).
    void TearDown() override { RemoveFolderTree(root.path()); }

    // Writes a file of the data folder with an even modification time (ZIP
    // keeps times to two seconds).
    void Put(const QString& name, const QByteArray& content) {
        ASSERT_TRUE(WriteFileBytes(data + name, content));
        const timespec when{QDateTime(QDate(2023, 4, 12), QTime(9, 41, 18)).toSecsSinceEpoch(), 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, FileNameBytes(data + name).constData(), times, 0), 0);
    }

    // What the program backs up of the data folder.
    ArchiveContents Contents() const {
        return BackupContents(data, data + QStringLiteral("DK_Files/"), data + QStringLiteral("archiwum.dkf"));
    }

    // Callbacks that record the progress reported and cancel once asked to
    // (after the first report when cancelAfterFirstReport is set).
    ArchiveCallbacks Recording() {
        ArchiveCallbacks callbacks;
        callbacks.progress = [this](double share) {
            reports.push_back(share);
            if (cancelAfterFirstReport) cancel = true;
        };
        callbacks.cancelRequested = [this] { return cancel.load(); };
        return callbacks;
    }

    // Progress reports rise and end at 1.
    void ExpectProgressToTheEnd() const {
        ASSERT_FALSE(reports.empty());
        for (size_t n = 1; n < reports.size(); ++n) EXPECT_GE(reports[n], reports[n - 1]);
        EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    }

    QTemporaryDir root;
    QString data;    // the data folder, ending in "/"
    QString output;  // an empty folder, ending in "/"
    std::vector<double> reports;
    bool cancelAfterFirstReport = false;
    std::atomic<bool> cancel{false};
};
