#pragma once

#include "support/gui/archive_program_fixture.h"

#include <QByteArray>
#include <QString>

// A GUI test with the program's windows and an open archive: besides the
// attachment folder of ArchiveProgramFixture, a fresh copy of the template
// database beside it, connected through the data module (as after the main
// window's first activation), and a private temporary folder.
class OpenArchiveFixture : public ArchiveProgramFixture {
protected:
    void SetUp() override;

    // A file outside the archive, as the user would pick or drop one.
    QString SourceFile(const QString& name, const QByteArray& content = QByteArray("zawartość"));

    QString DatabasePath() const { return Root.path() + QStringLiteral("/archiwum.dkf"); }
};
