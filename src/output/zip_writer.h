#pragma once

#include "output/archive_outcome.h"

#include <QString>
#include <QStringList>

// Writes a new ZIP archive at zipPath holding the files baseFolder + name
// for each name, stored under that name ("/" between folders, UTF-8 with
// the UTF-8 flag where a name is not plain ASCII), deflated at the fastest
// level on several threads at once, with each file's modification time and
// permission bits; ZIP64 records only where a file or the archive needs
// them. A file already at zipPath is replaced only when the new archive is
// complete and on the disk; when the work fails or is cancelled nothing is
// left behind and the old file stays. Names must not be empty.
ArchiveOutcome WriteZipArchive(const QString& zipPath, const QString& baseFolder, const QStringList& names,
                               const ArchiveCallbacks& callbacks);
