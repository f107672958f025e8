#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <cstddef>

// Whether a written file must be on the disk before the write counts as done.
enum class FileDurability {
    Synced,   // flushed to the disk first: a file meant to last
    Unsynced  // left to the system's cache: a working file, used at once and thrown away
};

// A file written whole or not at all. Its bytes go to a new temporary file
// beside the target (the target's name, a dot and six letters or digits,
// made with O_EXCL so that no other file is ever written through); Commit()
// syncs it to the disk (when Synced), closes it and renames it over the
// target, each step checked. Until the rename, and after any failure, the
// target is as it was; a temporary file not committed is removed (by
// Abandon() or the destructor). The first failure's system error number
// (errno) is kept: Error(). Not thread-safe; one file per object.
class WholeFile {
public:
    WholeFile() = default;
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Starts a new version of `path` (of the file it leads to, when it is a
    // symbolic link): made with `mode` (less the umask) when there is no
    // file of that name yet; a file replaced keeps its own mode.
    // False when the temporary file cannot be made.
    bool Open(const QString& path, FileDurability durability = FileDurability::Synced, mode_t mode = 0666);
    // Writes all `size` bytes, or fails; after a failure every further
    // write fails too.
    bool Write(const char* data, size_t size);
    // Makes the written bytes the target. False, the target untouched and
    // the temporary file gone, when anything failed on the way.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abandon();

    bool IsOpen() const { return Descriptor_ >= 0; }
    // The errno of the first failure; 0 when none.
    int Error() const { return Error_; }

private:
    bool Fail(int error);

    QByteArray Target_;
    QByteArray Temporary_;
    FileDurability Durability_ = FileDurability::Synced;
    int Descriptor_ = -1;
    int Error_ = 0;
};

// Writes every byte to the descriptor, going on after short writes and
// interrupted calls. False with errno set when a write fails (ENOSPC for a
// write that takes nothing).
bool WriteAll(int fd, const char* data, size_t size);
