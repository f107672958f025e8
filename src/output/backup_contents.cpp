#include "output/backup_contents.h"

#include "platform/file_name_bytes.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

struct CloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using FolderPtr = std::unique_ptr<DIR, CloseFolder>;

// Adds to `names` everything in the folder at `path` (named `relative`),
// entering the folders in it but not links to folders, which are named as
// they are. A folder that cannot be read whole is named itself, so that the
// backup names what it left out. Names are taken as the disk holds them,
// whatever their bytes (Qt's listing skips those that are not UTF-8).
void listFolder(const QByteArray& path, const QString& relative, QStringList& names) {
    FolderPtr folder(::opendir(path.constData()));
    if (!folder) {
        names << relative;
        return;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder.get());
        if (!entry) {
            if (errno != 0) names << relative;
            return;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const QByteArray name(entry->d_name);
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::fstatat(::dirfd(folder.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        const QString entryRelative = relative + QLatin1Char('/') + FileNameFromBytes(name);
        if (isFolder)
            listFolder(path + '/' + name, entryRelative, names);
        else
            names << entryRelative;
    }
}

}  // namespace

ArchiveContents BackupContents(const QString& dataFolder, const QString& filesFolder, const QString& databasePath) {
    const QDir base(dataFolder);
    ArchiveContents contents;
    const QByteArray files = FileNameBytes(QDir::cleanPath(filesFolder));
    struct stat info {};
    // An archive without attachments has no such folder.
    if (::lstat(files.constData(), &info) == 0 || errno != ENOENT)
        listFolder(files, base.relativeFilePath(QDir::cleanPath(filesFolder)), contents.optional);
    contents.optional.sort();
    contents.required << base.relativeFilePath(databasePath);
    return contents;
}
