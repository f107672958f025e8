#pragma once

#include "lang/failure_reason.h"
#include "platform/whole_file.h"

#include <QString>

#include <functional>

class QIODevice;

// Writes the file `path` through `write`, which puts every byte into the
// device it is given and returns false when it cannot (`WholeFile`: a
// temporary file beside the target, renamed over it once complete). A file
// of that name is replaced only when the whole new file was written; a
// failed or abandoned write leaves nothing behind, the old file as it was.
// A new synced file is made with the usual mode (0666 less the umask), a
// new working file (Unsynced) with 0600. `why`, when given, receives the
// reason of a failed write (a full disk, no permission, ...), None when
// `write` gave up for a reason of its own.
bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                    FileDurability durability = FileDurability::Synced, FailureCause* why = nullptr);
