#include "output/backup_contents.h"

#include <QDir>
#include <QDirIterator>

ArchiveContents BackupContents(const QString& dataFolder, const QString& filesFolder, const QString& databasePath) {
    const QDir base(dataFolder);
    ArchiveContents contents;
    // System too: without it a link leading nowhere would be passed over in
    // silence, where the user is to be told it was left out.
    QDirIterator files(filesFolder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) contents.optional << base.relativeFilePath(files.next());
    contents.optional.sort();
    contents.required << base.relativeFilePath(databasePath);
    return contents;
}
