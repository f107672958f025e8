#pragma once

#include "output/zip_writer.h"

#include <QString>

// What a backup of the open archive holds, as names relative to its data
// folder: everything under the attachment folder (hidden files, those in
// sub-folders, symbolic links, also those leading nowhere or to a folder,
// names that are not UTF-8 as platform/file_name_bytes.h keeps them, and a
// folder that could not be read), sorted, which may be left out when it
// cannot be read; then the database file at the root, which may not.
ArchiveContents BackupContents(const QString& dataFolder, const QString& filesFolder, const QString& databasePath);
