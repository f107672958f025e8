#pragma once

#include "output/archive_outcome.h"

#include <QString>

#include <optional>

// Unpacks every entry of the ZIP archive at zipPath into the existing
// folder targetFolder, keeping the entries' relative paths ("\" counts as
// a folder separator too, as archives made on Windows use it), on several
// threads at once. Restored files get mode 0600 and the entries' times;
// folders made get mode 0700.
//
// Before anything is written every entry is checked: an absolute path, a
// ".." component or a symbolic link ends the restore with UnsafeEntry or
// SymbolicLinkEntry naming the entry, and nothing is written at all. Each
// file is written under a temporary name beside its own and renamed when
// complete and checked (CRC), so a failure never leaves a truncated file
// under the real name. The first failure (a damaged entry, a full disk, an
// unreadable archive) or a cancel stops the whole restore; what was already
// restored stays in targetFolder for the caller to remove.
ArchiveOutcome ExtractZipArchive(const QString& zipPath, const QString& targetFolder,
                                 const ArchiveCallbacks& callbacks);

// The path under the target folder that an entry name lands on: components
// joined by "/", empty and "." components dropped, "\" read as "/"; a
// directory entry keeps no trailing "/". Nothing when the name is absolute,
// holds a ".." component or names no file at all.
std::optional<QString> EntryTargetPath(const QString& entryName);
