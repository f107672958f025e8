#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Whether a written file must be on the disk before the write counts as done.
enum class FileDurability {
    Synced,   // flushed to the disk first: a file meant to last
    Unsynced  // left to the system's cache: a working file, used at once and thrown away
};

// Writes the file `path` through `write`, which puts every byte into the
// device it is given and returns false when it cannot. A file of that name is
// replaced only when the whole new file was written; a failed or abandoned
// write leaves nothing half-written. A synced write, in a folder where no new
// file may be made but the file itself may be written, overwrites it in place.
bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                    FileDurability durability = FileDurability::Synced);
