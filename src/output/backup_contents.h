#pragma once

#include "output/zip_writer.h"

#include <QString>

// What a backup of the open archive holds, as names relative to its data
// folder: every file under the attachment folder (hidden ones, those in
// sub-folders, symbolic links, also those leading nowhere), sorted, which
// may be left out when they cannot be read; then the database file at the
// root, which may not.
ArchiveContents BackupContents(const QString& dataFolder, const QString& filesFolder, const QString& databasePath);
