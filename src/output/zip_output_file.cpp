/*
 * Writes a new archive for libzip through a function source, so the file under the final name is
 * replaced only by a complete one. BEGIN_WRITE creates a hidden temporary file beside the final
 * path. WRITE calls gather in a buffer of up to 1 MiB that pwrite stores at its own offset.
 * SEEK_WRITE and TELL_WRITE move and report that offset. COMMIT_WRITE flushes, fsyncs, closes and
 * renames the temporary, then syncs the folder. ROLLBACK_WRITE and the destructor unlink the
 * temporary. An exclusive flock held while writing lets RemoveAbandonedTemporaryFiles tell a live
 * writer's file from one left behind. The first failure is kept with its errno.
 */
#include "output/zip_output_file.h"

#include "output/file_write_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Appends gather up to this size before a pwrite; a single piece at least this large skips the
// gathering.
constexpr size_t kBufferSize = 1 << 20;
constexpr char kTemporaryMark[] = ".dokarium-tmp-";

// The temporary file's name pattern for mkostemp: hidden, beside the final name.
QByteArray temporaryPattern(const QByteArray& finalPath) {
    const qsizetype slash = finalPath.lastIndexOf('/');
    // For /a/b/db.zip this gives /a/b/.db.zip, then the mark, then six X's; with no slash, slash
    // is -1 and left(0) is empty.
    return finalPath.left(slash + 1) + '.' + finalPath.mid(slash + 1) + kTemporaryMark + "XXXXXX";
}

// Makes a finished rename last: the folder's entry is flushed too.
void syncFolderOf(const QByteArray& path) {
    const int slash = path.lastIndexOf('/');
    // A path with no slash syncs "." and one whose only slash is the first syncs "/"; a failure to
    // open or sync the folder is not reported.
    const QByteArray folder = slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
    FileDescriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) ::fsync(dir.get());
}

}  // namespace

void ZipOutputFile::RemoveAbandonedTemporaryFiles(const QString& path) {
    // Matches a leading dot, at least one more character, the mark, and the six characters
    // mkostemp fills in.
    static const QRegularExpression ours(QStringLiteral("^\\..+") +
                                         QRegularExpression::escape(QLatin1String(kTemporaryMark)) +
                                         QStringLiteral("[A-Za-z0-9]{6}$"));
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!ours.match(name).hasMatch()) continue;
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        FileDescriptor fd(::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        // Only regular files owned by this user are taken; O_NOFOLLOW makes the open fail on a
        // symbolic link, and O_NONBLOCK keeps it from waiting on a special file.
        if (!fd.IsOpen() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        // A writer still at work holds its lock; a killed one's went with it.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(file.constData());
    }
}

ZipOutputFile::ZipOutputFile(const QString& path)
    : path_(path), encodedPath_(QFile::encodeName(QFileInfo(path).absoluteFilePath())) {
    zip_error_init(&error_);
}

ZipOutputFile::~ZipOutputFile() {
    // An object destroyed before Commit unlinks its temporary, so no partial archive is left under
    // any name.
    Rollback();
    zip_error_fini(&error_);
}

zip_source_t* ZipOutputFile::NewSource(zip_error_t* error) {
    return zip_source_function_create(&ZipOutputFile::Callback, this, error);
}

zip_int64_t ZipOutputFile::Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ZipOutputFile*>(state)->Handle(data, length, command);
}

zip_int64_t ZipOutputFile::Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                                  ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                                  ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        case ZIP_SOURCE_STAT:
            // Always a new archive: whatever stands under the name is replaced
            // only by a complete one.
            zip_error_set(&error_, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_BEGIN_WRITE:
            return BeginWrite() ? 0 : -1;
        case ZIP_SOURCE_WRITE:
            return Append(static_cast<const char*>(data), length) ? static_cast<zip_int64_t>(length) : -1;
        case ZIP_SOURCE_SEEK_WRITE:
            return SeekWrite(data, length) ? 0 : -1;
        case ZIP_SOURCE_TELL_WRITE:
            // The write position is where the buffered bytes end: with 100 bytes flushed and 30
            // buffered, it is 130.
            return static_cast<zip_int64_t>(bufferStart_ + buffer_.size());
        case ZIP_SOURCE_COMMIT_WRITE:
            return Commit() ? 0 : -1;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            Rollback();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // Asked only for an archive left without entries; an older file
            // under the name stays.
            return 0;
        case ZIP_SOURCE_FREE:
            return 0;
        default:
            // Nothing is read back from a new archive.
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

bool ZipOutputFile::Fail(int zipError) {
    // errno is read first, before any other call can change it.
    const int systemError = errno;
    // Only the first failure is kept for the caller, while error_ always holds the latest one for
    // libzip.
    if (failure_.Ok()) failure_ = WriteFailure(path_, systemError);
    zip_error_set(&error_, zipError, systemError);
    return false;
}

bool ZipOutputFile::BeginWrite() {
    Rollback();
    QByteArray pattern = temporaryPattern(encodedPath_);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return Fail(ZIP_ER_TMPOPEN);
    file_.Reset(fd);
    // Held through a second descriptor until the file is renamed or removed,
    // so that no other writer takes it for one left by a killed program.
    ::flock(fd, LOCK_EX);
    // The duplicate shares the open file and so the flock, which therefore survives file_.Close in
    // Commit until lock_ is reset after the rename.
    lock_.Reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    temporaryPath_ = pattern;
    // A restarted write begins with an empty buffer at offset 0.
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    bufferStart_ = 0;
    end_ = 0;
    return true;
}

bool ZipOutputFile::Append(const char* data, zip_uint64_t length) {
    if (!file_.IsOpen()) {
        zip_error_set(&error_, ZIP_ER_INTERNAL, 0);
        return false;
    }
    // Bytes that would overflow the buffer are flushed first, so the buffer stays one run starting
    // at bufferStart_: with 900 KiB buffered, a 200 KiB piece flushes the 900 KiB and is then
    // buffered alone.
    if (buffer_.size() + length > kBufferSize && !Flush()) return false;
    if (length >= kBufferSize) {
        buffer_.assign(data, data + length);  // one large piece: written straight through
        return Flush();
    }
    buffer_.insert(buffer_.end(), data, data + length);
    // end_ is the furthest byte written or buffered, which SEEK_END offsets are measured from.
    end_ = std::max(end_, bufferStart_ + buffer_.size());
    return true;
}

bool ZipOutputFile::Flush() {
    const char* next = buffer_.data();
    size_t left = buffer_.size();
    zip_uint64_t offset = bufferStart_;
    while (left > 0) {
        // Writing at bufferStart_ rather than at the descriptor's position lets a seek back
        // overwrite earlier bytes.
        const ssize_t written = ::pwrite(file_.get(), next, left, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail(ZIP_ER_WRITE);
        }
        next += written;
        left -= static_cast<size_t>(written);
        offset += static_cast<zip_uint64_t>(written);
    }
    end_ = std::max(end_, offset);
    bufferStart_ = offset;
    buffer_.clear();
    return true;
}

bool ZipOutputFile::SeekWrite(void* data, zip_uint64_t length) {
    if (!Flush()) return false;
    // With end_ at 500, a SEEK_END of -10 gives 490; a target outside 0..end_ sets error_.
    const zip_int64_t target = zip_source_seek_compute_offset(bufferStart_, end_, data, length, &error_);
    if (target < 0) return false;
    bufferStart_ = static_cast<zip_uint64_t>(target);
    return true;
}

bool ZipOutputFile::Commit() {
    if (!Flush()) return false;
    // The data is synced before the rename, so the final name is never given to a file whose bytes
    // have not reached the disk.
    if (::fsync(file_.get()) != 0) return Fail(ZIP_ER_WRITE);
    if (!file_.Close()) return Fail(ZIP_ER_WRITE);
    if (::rename(temporaryPath_.constData(), encodedPath_.constData()) != 0) return Fail(ZIP_ER_RENAME);
    // With the path cleared, a later Rollback or the destructor unlinks nothing; the lock is
    // dropped only after the rename.
    temporaryPath_.clear();
    lock_.Reset();
    syncFolderOf(encodedPath_);
    return true;
}

void ZipOutputFile::Rollback() {
    file_.Reset();
    // The lock is released only after the unlink, so a cleanup elsewhere never finds this
    // temporary unlocked while it still exists.
    if (!temporaryPath_.isEmpty()) ::unlink(temporaryPath_.constData());
    temporaryPath_.clear();
    lock_.Reset();
    buffer_.clear();
}
