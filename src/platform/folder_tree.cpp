#include "platform/folder_tree.h"

#include "platform/file_name_bytes.h"

#include <ftw.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Called after everything inside a folder (FTW_DEPTH), so each folder is
// empty when its turn comes.
int removeOne(const char* path, const struct stat*, int kind, FTW*) {
    const bool folder = kind == FTW_DP;
    return (folder ? ::rmdir(path) : ::unlink(path)) == 0 ? 0 : -1;
}

}  // namespace

bool RemoveFolderTree(const QString& folder) {
    const QByteArray path = FileNameBytes(folder);
    if (::nftw(path.constData(), removeOne, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT) == 0) return true;
    return ::access(path.constData(), F_OK) != 0 && errno == ENOENT;
}
