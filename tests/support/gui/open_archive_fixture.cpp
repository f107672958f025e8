/*
 * Extends the archive fixture with a connected database and a private Temp folder. It connects the
 * data module to archiwum.dkf in the root and stores that path, along with the temporary folder,
 * in the program's globals.
 */
#include "support/gui/open_archive_fixture.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"

#include <QDir>
#include <QFile>

void OpenArchiveFixture::SetUp() {
    ArchiveProgramFixture::SetUp();
    ASSERT_TRUE(QFile::copy(QStringLiteral(DOKARIUM_BIN_DIR "baza.temp"), DatabasePath()));
    QFile(DatabasePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(BazaDM->Connect(DatabasePath()));
    gModelInstance.DatabasePath = DatabasePath();
    gDatabasePath = DatabasePath();
    const QString temp = Root.path() + QStringLiteral("/Temp/");
    ASSERT_TRUE(QDir().mkpath(temp));
    gTempFolder = temp;
}

QString OpenArchiveFixture::SourceFile(const QString& name, const QByteArray& content) {
    const QString folder = Root.path() + QStringLiteral("/zrodla/");
    QDir().mkpath(folder);
    QFile file(folder + name);
    // Unlike the base version, a file that cannot be opened is not a test failure; the path is
    // returned either way.
    if (file.open(QIODevice::WriteOnly)) file.write(content);
    return folder + name;
}
