#pragma once

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "support/sqlite_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh copy of the template database in a temporary folder, connected
// through a data module of the test's own, with gModel pointing at the
// program's model for the test's run.
class ArchiveDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.path() + QStringLiteral("/archiwum.dkf");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DOKARIUM_BIN_DIR "baza.temp"), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        gModelInstance = _DA_Baza();
        gModel = &gModelInstance;
        ASSERT_TRUE(dm_.Connect(path_));
    }

    void TearDown() override { ResetArchiveModel(); }

    // Runs SQL on the file through a connection of the test's own.
    void Execute(const QString& sql) { ExecuteInFile(path_, sql); }
    QList<QVariantList> Query(const QString& sql) const { return QueryFile(path_, sql); }

    QTemporaryDir dir_;
    QString path_;
    TBazaDM dm_;
};
