#pragma once

#include "data/doc_file.h"
#include "support/gui/program_fixture.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A GUI test with the program's windows and a private archive: a fresh copy
// of the template database connected through the program's data module, and
// its attachment folder in the archive model (gModel points at it for the
// test's run).
class ArchiveProgramFixture : public ProgramFixture {
protected:
    void SetUp() override;

    // A picture file outside the archive, as the user would pick one: a
    // single-colour PNG of 40 x 30 (or `width` x `height`).
    QString SourcePicture(const QString& name, QRgb colour, int width = 40, int height = 30);

    // A picture already stored in the attachment folder under `storedName`:
    // a single-colour image in the format the name's extension says.
    P_DocFile StoredPicture(const QString& storedName, QRgb colour, int width = 40, int height = 30);

    // Any file outside the archive, as the user would pick or drop one.
    QString SourceFile(const QString& name, const QByteArray& content = QByteArray("zawartość"));

    // Names of the files now in the attachment folder.
    QStringList StoredFiles() const;

    // Rows of a query on the database file, through a connection of the test's own.
    QList<QVariantList> Query(const QString& sql) const;

    QTemporaryDir Root;
    QString FilesFolder;
    QString DatabasePath;
};
