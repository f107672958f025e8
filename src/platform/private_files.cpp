/*
 * Copies files and creates folders that only their owner may use, through POSIX calls directly.
 * CopyToNewFile opens the source and refuses anything but a regular file. It then creates the
 * target exclusively, copies in 64 KiB chunks through WriteAll, and fsyncs and closes the target,
 * unlinking it on any failure after it was made. CreateUniquePrivateFolder first builds the parent
 * with CreatePrivateFolderPath, which makes each missing component mode 0700, then lets mkdtemp
 * pick the name. Descriptor closes its descriptor on every early return.
 */
#include "platform/private_files.h"

#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now; false (errno set) when the close reported an error.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

bool CopyToNewFile(const QString& source, const QString& target, int* systemError) {
    const auto fail = [&](int error) {
        if (systemError != nullptr) *systemError = error;
        return false;
    };
    const Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) return fail(errno);
    struct stat sourceInfo {};
    if (::fstat(in.Get(), &sourceInfo) != 0) return fail(errno);
    // Any non-regular source, such as a device or pipe, is reported as EISDIR.
    if (!S_ISREG(sourceInfo.st_mode)) return fail(EISDIR);

    const QByteArray targetName = QFile::encodeName(target);
    // O_EXCL: never over an existing file, also one made a moment ago.
    Descriptor out(::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (out.Get() < 0) return fail(errno);
    // Used only once the target exists; it removes the half-written file by name before reporting.
    const auto failAndRemove = [&](int error) {
        ::unlink(targetName.constData());
        return fail(error);
    };
    // The mode given to open is reduced by the umask, so fchmod sets exactly 0600 on the new file.
    if (::fchmod(out.Get(), S_IRUSR | S_IWUSR) != 0) return failAndRemove(errno);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t read = ::read(in.Get(), buffer, sizeof buffer);
        // A read interrupted by a signal is simply retried.
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return failAndRemove(errno);
        if (read == 0) break;
        if (!WriteAll(out.Get(), buffer, static_cast<size_t>(read))) return failAndRemove(errno);
    }
    if (::fsync(out.Get()) != 0) return failAndRemove(errno);
    // An error reported by close also fails the copy and removes the target.
    if (!out.Close()) return failAndRemove(errno);
    return true;
}

bool CreatePrivateFolderPath(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString path;
    for (int i = 0; i < parts.size(); ++i) {
        path += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        // For "/a/b" the parts are "", "a", "b": the empty first path is skipped, and the next one
        // built is "/a".
        if (path.isEmpty()) continue;  // the root of an absolute path
        // EEXIST is accepted, so an existing non-folder passes here; the final isDir check catches
        // it.
        if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) return false;
    }
    return QFileInfo(clean).isDir();
}

QString CreateUniquePrivateFolder(const QString& parent, const QString& prefix, int* systemError) {
    QString base = parent;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    // The result is ignored; mkdtemp then fails and its errno is reported.
    CreatePrivateFolderPath(base);  // a failure shows in mkdtemp's answer
    QByteArray pattern = QFile::encodeName(base + prefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        if (systemError != nullptr) *systemError = errno;
        return {};
    }
    return QFile::decodeName(pattern) + QLatin1Char('/');
}
