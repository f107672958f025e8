#pragma once

#include <QString>

// Files and folders of the user's own archive, readable by the user alone.

// Copies the file at source to target, which must not exist yet: an existing
// file is never replaced (the copy then fails). The copy is made with mode
// 0600 whatever the source's mode, and reaches the disk (fsync) before this
// returns. On failure nothing is left at target and *failure (when given)
// says why, in the system's words ("No space left on device"), and
// *systemError (when given) is the system's error number (errno).
bool CopyToNewFile(const QString& source, const QString& target, QString* failure = nullptr,
                   int* systemError = nullptr);

// Creates the folder and its missing parents, each made with mode 0700;
// folders that exist keep their mode. True when the folder exists afterwards.
bool CreatePrivateFolderPath(const QString& folder);
