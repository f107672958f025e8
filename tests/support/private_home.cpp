/*
 * Gives each test its own home by pointing HOME and the XDG config, cache and data variables into
 * a new temporary folder, and provides file helpers that pass paths through FileNameBytes. The
 * constructor saves the old values before changing them, and the destructor writes them back.
 */
#include "support/private_home.h"

#include "platform/file_name_bytes.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"};
}

PrivateHome::PrivateHome() : Folder(QDir::tempPath() + QStringLiteral("/dokarium-home-XXXXXX")) {
    // An unset variable is saved as empty, and so it comes back set but empty.
    for (const char* name : kVariables) Saved[name] = qgetenv(name);
    const QByteArray home = Folder.path().toUtf8();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    // Only Documents is created here; the config, cache and data folders appear once something
    // creates them.
    QDir().mkpath(Documents());
}

PrivateHome::~PrivateHome() {
    for (const auto& [name, value] : Saved) qputenv(name.constData(), value);
}

QString PrivateHome::Path() const {
    return Folder.path() + QLatin1Char('/');
}

// Paths go to the system through FileNameBytes, so that tests may name
// files whose names are not UTF-8.

int FileMode(const QString& path) {
    struct stat info {};
    if (::stat(FileNameBytes(path).constData(), &info) != 0) return -1;
    // Keeps the permission, setuid, setgid and sticky bits, e.g. a regular file with mode 0100600
    // gives 0600.
    return static_cast<int>(info.st_mode & 07777);
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file;
    const int fd = ::open(FileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ? file.readAll() : QByteArray();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file;
    const int fd = ::open(FileNameBytes(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
           file.write(bytes) == bytes.size();
}
