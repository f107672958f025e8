#include "output/backup_contents.h"

#include <QDir>
#include <QDirIterator>

QStringList BackupEntryNames(const QString& dataFolder, const QString& filesFolder, const QString& databasePath) {
    const QDir base(dataFolder);
    QStringList attachments;
    QDirIterator files(filesFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) attachments << base.relativeFilePath(files.next());
    attachments.sort();
    return attachments << base.relativeFilePath(databasePath);
}
