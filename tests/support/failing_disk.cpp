#include "support/failing_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/mount.h>

#ifndef DOKARIUM_SOURCE_DIR
#error "DOKARIUM_SOURCE_DIR must name the source tree"
#endif

namespace {

QString MountPoint(const QTemporaryDir& folder) {
    return folder.filePath(QStringLiteral("dysk"));
}

}  // namespace

FailingDisk::FailingDisk(const QString& source, qint64 badOffset) {
    if (!Folder.isValid() || !QFileInfo(QStringLiteral("/dev/fuse")).exists()) return;
    const QString copy = Folder.filePath(QStringLiteral("zrodlo"));
    if (!QFile::copy(source, copy) || !QDir().mkpath(MountPoint(Folder))) return;
    Process.setProgram(QStringLiteral("/usr/bin/python3"));
    Process.setArguments({QStringLiteral(DOKARIUM_SOURCE_DIR "tests/support/failing_disk.py"), copy,
                          MountPoint(Folder), QFileInfo(source).fileName(), QString::number(badOffset)});
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process.start();
    if (!Process.waitForStarted(10000)) return;
    while (Process.state() == QProcess::Running && !Process.canReadLine()) Process.waitForReadyRead(10000);
    Ready_ = Process.readLine().trimmed() == "ready" && QFileInfo(FilePath()).isFile();
}

FailingDisk::~FailingDisk() {
    if (Process.state() == QProcess::NotRunning) return;
    // The server ends when its filesystem is unmounted.
    umount2(QFile::encodeName(MountPoint(Folder)).constData(), MNT_DETACH);
    if (!Process.waitForFinished(5000)) {
        Process.kill();
        Process.waitForFinished(5000);
    }
}

QString FailingDisk::FilePath() const {
    return MountPoint(Folder) + QLatin1Char('/') + QFileInfo(Process.arguments().value(3)).fileName();
}
