#pragma once

#include "data/archive_model.h"
#include "data/program_settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A private attachment folder and temporary folder for one test, put in
// gModel and gTempFolder for the test's run.
class ArchiveFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        filesFolder_ = root_.path() + QStringLiteral("/DK_Files/");
        tempFolder_ = root_.path() + QStringLiteral("/Temp/");
        ASSERT_TRUE(QDir().mkpath(filesFolder_));
        ASSERT_TRUE(QDir().mkpath(tempFolder_));
        gModelInstance.FilesFolder = filesFolder_;
        gModel = &gModelInstance;
        gTempFolder = tempFolder_;
    }

    void TearDown() override {
        gModel = nullptr;
        gModelInstance.FilesFolder.clear();
        gTempFolder.clear();
    }

    // A file outside the archive's folders, as the user would pick one.
    QString SourceFile(const QString& name, const QByteArray& content) {
        const QString folder = root_.path() + QStringLiteral("/zrodla/");
        QDir().mkpath(folder);
        WriteFile(folder + name, content);
        return folder + name;
    }

    static void WriteFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root_;
    QString filesFolder_;
    QString tempFolder_;
};
