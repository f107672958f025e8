#include "support/gui/archive_program_fixture.h"

#include "data/archive_model.h"

#include <QDir>
#include <QImage>

void ArchiveProgramFixture::SetUp() {
    ProgramFixture::SetUp();
    ASSERT_TRUE(Root.isValid());
    FilesFolder = Root.path() + QStringLiteral("/DK_Files/");
    ASSERT_TRUE(QDir().mkpath(FilesFolder));
    gModelInstance.FilesFolder = FilesFolder;
    gModelInstance.DataFolder = Root.path() + QLatin1Char('/');
    gModel = &gModelInstance;
}

QString ArchiveProgramFixture::SourcePicture(const QString& name, QRgb colour, int width, int height) {
    const QString folder = Root.path() + QStringLiteral("/zrodla/");
    QDir().mkpath(folder);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + name;
    EXPECT_TRUE(image.save(path));
    return path;
}

QStringList ArchiveProgramFixture::StoredFiles() const {
    return QDir(FilesFolder).entryList(QDir::Files, QDir::Name);
}
