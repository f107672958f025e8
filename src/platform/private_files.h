#pragma once

#include <QString>

// Files and folders of the user's own archive, readable by the user alone.

// Copies the file at source to target, which must not exist yet: an existing
// file is never replaced (the copy then fails). The copy is made with mode
// 0600 whatever the source's mode, and reaches the disk (fsync) before this
// returns. On failure nothing is left at target and *systemError (when
// given) says why: the system's error number (errno).
bool CopyToNewFile(const QString& source, const QString& target, int* systemError = nullptr);

// Creates the folder and its missing parents, each made with mode 0700;
// folders that exist keep their mode. True when the folder exists afterwards.
bool CreatePrivateFolderPath(const QString& folder);

// Makes a new folder of a name no other has, inside `parent` (created first
// with CreatePrivateFolderPath when missing): `parent` + `prefix` + six
// random characters, mode 0700, empty. Returns its path ending in "/", or ""
// when it could not be made, with *systemError (when given) saying why.
QString CreateUniquePrivateFolder(const QString& parent, const QString& prefix, int* systemError = nullptr);
