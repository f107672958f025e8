#include "platform/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Tries at new names for the temporary file before giving up.
constexpr int kNameTries = 100;

// A dot and six letters or digits, as mkstemp makes them.
QByteArray TemporarySuffix() {
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".");
    for (int i = 0; i < 6; ++i) suffix += kCharacters[QRandomGenerator::global()->bounded(int(sizeof kCharacters) - 1)];
    return suffix;
}

// Makes a finished rename last: the folder's entry goes to the disk too.
// Nothing can be undone by then, so a failure here is not one of the write.
void SyncFolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

WholeFile::~WholeFile() {
    Abandon();
}

bool WholeFile::Open(const QString& path, FileDurability durability, mode_t mode) {
    Abandon();
    Error_ = 0;
    Durability_ = durability;
    // A symbolic link stays one: the file it leads to is written.
    const QString target = QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path;
    Target_ = QFile::encodeName(target);
    if (Target_.isEmpty()) return Fail(ENOENT);
    struct stat existing {};
    const bool replacing = ::stat(Target_.constData(), &existing) == 0;
    // A folder cannot be replaced: said now, not after the whole file.
    if (replacing && S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    for (int i = 0; i < kNameTries && Descriptor_ < 0; ++i) {
        Temporary_ = Target_ + TemporarySuffix();
        Descriptor_ = ::open(Temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (Descriptor_ < 0 && errno != EEXIST) break;
    }
    if (Descriptor_ < 0) {
        const int error = errno;
        Temporary_.clear();
        return Fail(error);
    }
    if (replacing && S_ISREG(existing.st_mode) && ::fchmod(Descriptor_, existing.st_mode & 07777) != 0)
        return Fail(errno);
    return true;
}

bool WholeFile::Write(const char* data, size_t size) {
    if (!IsOpen()) return Fail(Error_ != 0 ? Error_ : EBADF);
    if (!WriteAll(Descriptor_, data, size)) return Fail(errno);
    return true;
}

bool WholeFile::Commit() {
    if (!IsOpen()) return Fail(Error_ != 0 ? Error_ : EBADF);
    if (Durability_ == FileDurability::Synced && ::fsync(Descriptor_) != 0) return Fail(errno);
    const int fd = Descriptor_;
    Descriptor_ = -1;
    // Linux closes the descriptor even when interrupted; only a real error counts.
    if (::close(fd) != 0 && errno != EINTR) return Fail(errno);
    if (std::rename(Temporary_.constData(), Target_.constData()) != 0) return Fail(errno);
    Temporary_.clear();
    if (Durability_ == FileDurability::Synced) SyncFolderOf(Target_);
    return true;
}

void WholeFile::Abandon() {
    if (Descriptor_ >= 0) ::close(Descriptor_);
    Descriptor_ = -1;
    if (!Temporary_.isEmpty()) ::unlink(Temporary_.constData());
    Temporary_.clear();
}

bool WholeFile::Fail(int error) {
    if (Error_ == 0) Error_ = error;
    Abandon();
    return false;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
