#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes the file `path` through `write`, which puts every byte into the
// device it is given and returns false when it cannot. A file of that name is
// replaced only when the whole new file was written; a failed or abandoned
// write leaves nothing half-written. In a folder where no new file may be
// made but the file itself may be written, it is overwritten in place.
bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write);
