/*
 * Prepares a private archive for GUI tests. After the base fixture creates the program's windows,
 * SetUp makes an attachment folder inside a temporary root, points the global archive model at it,
 * copies the template database next to it, and connects the data module to that copy. The helpers
 * then make picture and plain source files outside the archive, store pictures directly in the
 * attachment folder, list what is stored, and query the database file over a separate connection.
 */
#include "support/gui/archive_program_fixture.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QImage>

void ArchiveProgramFixture::SetUp() {
    // The program's instances must exist before the model and the data module are set up.
    ProgramFixture::SetUp();
    ASSERT_TRUE(Root.isValid());
    FilesFolder = Root.path() + QStringLiteral("/DK_Files/");
    ASSERT_TRUE(QDir().mkpath(FilesFolder));
    gModelInstance.FilesFolder = FilesFolder;
    gModelInstance.DataFolder = Root.path() + QLatin1Char('/');
    gModel = &gModelInstance;
    DatabasePath = Root.path() + QStringLiteral("/archiwum.dkf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(DOKARIUM_BIN_DIR "baza.temp"), DatabasePath));
    // Owner read and write, whatever mode the template has, so the connection can change the copy.
    QFile::setPermissions(DatabasePath, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(BazaDM->Connect(DatabasePath));
}

QList<QVariantList> ArchiveProgramFixture::Query(const QString& sql) const {
    return QueryFile(DatabasePath, sql);
}

QString ArchiveProgramFixture::SourcePicture(const QString& name, QRgb colour, int width, int height) {
    const QString folder = Root.path() + QStringLiteral("/zrodla/");
    QDir().mkpath(folder);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + name;
    // QImage picks the format from the name's extension.
    EXPECT_TRUE(image.save(path));
    return path;
}

P_DocFile ArchiveProgramFixture::StoredPicture(const QString& storedName, QRgb colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(FilesFolder + storedName));
    P_DocFile picture;
    picture.StoredName = storedName;
    // Only StoredName is filled in; the other fields keep their defaults.
    return picture;
}

QString ArchiveProgramFixture::SourceFile(const QString& name, const QByteArray& content) {
    const QString folder = Root.path() + QStringLiteral("/zrodla/");
    QDir().mkpath(folder);
    QFile file(folder + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return folder + name;
}

QStringList ArchiveProgramFixture::StoredFiles() const {
    // Plain files only, sorted by name; subfolders are not listed.
    return QDir(FilesFolder).entryList(QDir::Files, QDir::Name);
}
