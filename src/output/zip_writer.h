#pragma once

#include "output/archive_outcome.h"

#include <QString>
#include <QStringList>

// The files an archive is written from, by their names relative to its base
// folder: first those that may be left out when they cannot be read, then
// those without which no archive is written. The archive holds them in
// that order.
struct ArchiveContents {
    QStringList optional;
    QStringList required;

    QStringList Names() const { return optional + required; }
};

// Writes a new ZIP archive at zipPath holding the files baseFolder + name
// for each name of contents, stored under that name ("/" between folders,
// UTF-8 with the UTF-8 flag where a name is not plain ASCII; a name that is
// not UTF-8, as platform/file_name_bytes.h keeps it, as its bytes without
// the flag; every entry made on Unix), deflated at
// the fastest level on several threads at once, with each file's
// modification time and permission bits; ZIP64 records only where a file or
// the archive needs them. A symbolic link is stored as the file it leads to.
//
// An optional file that cannot be read (a link to nothing, a file the user
// may not read, one gone or unreadable while the archive is written, a
// folder, a link to one or a device under its name) is left out and the rest written: the
// outcome is then Incomplete, listing those files by name (in archive
// order) with their causes. A required file that cannot be read fails the
// whole work, naming its path.
//
// A file already at zipPath is replaced only when the new archive is
// complete and on the disk; when the work fails or is cancelled nothing is
// left behind and the old file stays. Contents must not be empty.
ArchiveOutcome WriteZipArchive(const QString& zipPath, const QString& baseFolder, const ArchiveContents& contents,
                               const ArchiveCallbacks& callbacks);
