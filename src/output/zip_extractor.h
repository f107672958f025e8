#pragma once

#include "output/archive_outcome.h"

#include <QString>

#include <optional>

// Unpacks every entry of the ZIP archive at zipPath into the existing
// folder targetFolder, keeping the entries' relative paths, on several
// threads at once. Restored files get mode 0600 and the entries' times (the
// extended timestamp, in UTC to the second, where the entry has one, else
// the DOS time read as local time); folders made get mode 0700. A name
// that is not valid UTF-8 is, in an entry made on Unix, the bytes a disk
// held and is restored as those bytes (platform/file_name_bytes.h keeps
// them in the names given back); in any other, it is read as CP852 (the
// OEM code page of Polish Windows). "\" separates folders only in entries
// made on a system that uses it (MS-DOS, OS/2, Windows).
//
// Before anything is written every entry is checked: an absolute path, a
// ".." component, a symbolic link or two entries landing on the same path
// (a file where another file or a folder lands) end the restore with
// UnsafeEntry, SymbolicLinkEntry or DuplicateEntry naming the entry; entries
// whose declared sizes do not fit in the free room of the target's disk end
// it with NotEnoughRoom. Nothing at all is written then.
//
// Each file is written under a temporary name beside its own and renamed
// when complete and checked (CRC, and its size: an entry that unpacks to
// more than it declares is damaged and stops there; so is an entry whose
// local header holds another name than the central directory). A damaged
// entry is left out, with nothing under its name (nor a folder made for it
// alone), and the rest goes on: the restore then ends Incomplete, listing
// those entries. Files at the archive's root (the database file) are put
// in place only after every file in a folder, so a restore that was
// interrupted never looks complete; the outcome's databaseRestored says
// whether one was. Any other failure (a full disk, a file not written, the
// archive not read, with the system's reason even where libzip gives none)
// or a cancel stops the whole restore; what was already restored stays in
// targetFolder for the caller to remove.
ArchiveOutcome ExtractZipArchive(const QString& zipPath, const QString& targetFolder,
                                 const ArchiveCallbacks& callbacks);

// The path under the target folder that an entry name lands on: components
// joined by "/", empty and "." components dropped, "\" read as "/" when
// backslashSeparates; a directory entry keeps no trailing "/". Nothing when
// the name is absolute, holds a ".." component or names no file at all.
std::optional<QString> EntryTargetPath(const QString& entryName, bool backslashSeparates);
