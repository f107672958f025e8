#pragma once

#include <QString>
#include <QStringList>

// What a backup of the open archive holds, as names relative to its data
// folder: every file under the attachment folder (hidden ones and those in
// sub-folders too), sorted, then the database file at the root.
QStringList BackupEntryNames(const QString& dataFolder, const QString& filesFolder, const QString& databasePath);
