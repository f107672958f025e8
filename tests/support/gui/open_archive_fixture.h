#pragma once

#include "support/gui/program_fixture.h"

#include <QString>
#include <QTemporaryDir>

// A GUI test with the program's single instances and an open archive: a
// fresh copy of the template database in a temporary folder, connected
// through the data module, with its attachment folder, and gModel pointing
// at the archive model (as after the main window's first activation).
class OpenArchiveFixture : public ProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file outside the archive, as the user would pick or drop one.
    QString SourceFile(const QString& name, const QByteArray& content = QByteArray("zawartość"));

    QString DatabasePath() const { return Folder + QStringLiteral("archiwum.dkf"); }
    QString FilesFolder() const { return Folder + QStringLiteral("DK_Files/"); }

    QTemporaryDir Root;
    QString Folder;  // the archive's folder, ending in "/"
};
