#include "support/full_filesystem.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Large enough for a copy of the template database and a few attachments.
constexpr const char* kTmpfsOptions = "size=4m,mode=0700";

rlimit savedLimit{};
void (*savedSignal)(int) = SIG_DFL;

}  // namespace

FullFilesystem::FullFilesystem() {
    EXPECT_TRUE(Folder_.isValid());
    Path_ = Folder_.path() + QStringLiteral("/");
    const QByteArray target = QFile::encodeName(Folder_.path());
    Mounted_ = ::geteuid() == 0 && ::mount("tmpfs", target.constData(), "tmpfs", 0, kTmpfsOptions) == 0;
}

FullFilesystem::~FullFilesystem() {
    Release();
    if (Mounted_) ::umount2(QFile::encodeName(Folder_.path()).constData(), MNT_DETACH);
}

void FullFilesystem::Fill() {
    if (!Mounted_) return InjectWriteFailures();
    const QByteArray filler = QFile::encodeName(Path_ + QStringLiteral(".filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    static const char zeros[4096] = {};
    while (::write(fd, zeros, sizeof zeros) > 0) {
    }
    // The last partial block too, so that not one byte is left.
    while (::write(fd, zeros, 1) > 0) {
    }
    ::close(fd);
    struct statvfs info {};
    ASSERT_EQ(::statvfs(QFile::encodeName(Folder_.path()).constData(), &info), 0);
    EXPECT_EQ(info.f_bavail, 0u);
    Filled_ = true;
}

void FullFilesystem::MakeReadOnly() {
    if (!Mounted_) return InjectWriteFailures();
    ASSERT_EQ(
        ::mount("tmpfs", QFile::encodeName(Folder_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, kTmpfsOptions),
        0);
    ReadOnly_ = true;
}

void FullFilesystem::Release() {
    if (ReadOnly_) {
        ::mount("tmpfs", QFile::encodeName(Folder_.path()).constData(), "tmpfs", MS_REMOUNT, kTmpfsOptions);
        ReadOnly_ = false;
    }
    if (Filled_) {
        QFile::remove(Path_ + QStringLiteral(".filler"));
        Filled_ = false;
    }
    if (Injected_) {
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        std::signal(SIGXFSZ, savedSignal);
        Injected_ = false;
    }
}

void FullFilesystem::InjectWriteFailures() {
    if (Injected_) return;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
    savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = savedLimit;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    Injected_ = true;
}
