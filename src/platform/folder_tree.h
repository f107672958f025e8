#pragma once

#include <QString>

// Removes the folder and everything under it, whatever bytes the names hold
// (Qt's removal passes over names that are not UTF-8 and then cannot remove
// their folder); a symbolic link is removed, never followed, and another
// filesystem mounted inside is not entered. The folder's path itself is
// kept as platform/file_name_bytes.h keeps names. True when nothing of it
// is left.
bool RemoveFolderTree(const QString& folder);
