#include "output/whole_file_writer.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// A new file beside the target, renamed over it once complete.
bool WriteUnsynced(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) return false;
    if (!write(file) || !file.flush()) return false;  // the temporary file goes with the object
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

}  // namespace

bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, FileDurability durability) {
    if (durability == FileDurability::Unsynced) return WriteUnsynced(path, write);
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!write(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
