/*
 * Gives a test a folder where writes fail for a chosen reason. As root the folder is a 4 MB tmpfs
 * mounted over the temporary folder, which can be filled with a filler file or remounted
 * read-only. Without the mount, both steps fall back to a zero file-size limit instead. Each step
 * sets its flag only after it has fully succeeded, so Release() undoes just the steps that
 * completed. The previous limit, signal handler and capability sets are kept at namespace scope,
 * and only one set of each can be held at a time.
 */
#include "support/full_filesystem.h"

#include <QFile>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

#include <gtest/gtest.h>

namespace {

// Large enough for a copy of the template database and a few attachments.
constexpr const char* kTmpfsOptions = "size=4m,mode=0700";

// Saved by InjectWriteFailures() and put back by Release().
rlimit savedLimit{};
// The capabilities from before MakeClosed(), restored by Release().
std::array<__user_cap_data_struct, 2> savedCaps{};
void (*savedSignal)(int) = SIG_DFL;

}  // namespace

const char* WriteFaultName(WriteFault fault) {
    switch (fault) {
        case WriteFault::MissingFolder:
            return "MissingFolder";
        case WriteFault::FullDisk:
            return "FullDisk";
        case WriteFault::ReadOnlyDisk:
            return "ReadOnlyDisk";
        case WriteFault::ClosedFolder:
            return "ClosedFolder";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

FullFilesystem::FullFilesystem() {
    EXPECT_TRUE(Folder_.isValid());
    Path_ = Folder_.path() + QStringLiteral("/");
    const QByteArray target = QFile::encodeName(Folder_.path());
    // Path_ is set before mounting, so it names the same place whether or not the tmpfs covers it.
    Mounted_ = ::geteuid() == 0 && ::mount("tmpfs", target.constData(), "tmpfs", 0, kTmpfsOptions) == 0;
}

FullFilesystem::~FullFilesystem() {
    Release();
    // MNT_DETACH detaches the mount even while files on it are still open.
    if (Mounted_) ::umount2(QFile::encodeName(Folder_.path()).constData(), MNT_DETACH);
}

void FullFilesystem::Fill(qint64 leaving) {
    // The injected limit makes every write fail, so `leaving` has no meaning there.
    if (!Mounted_) return InjectWriteFailures();
    const QByteArray folder = QFile::encodeName(Folder_.path());
    struct statvfs info {};
    ASSERT_EQ(::statvfs(folder.constData(), &info), 0);
    // Rounds up to whole blocks. For example, leaving 5000 bytes with 4096-byte blocks gives (5000
    // + 4095) / 4096 = 2 blocks, so all but 2 free blocks are filled.
    const auto blocks = static_cast<fsblkcnt_t>((leaving + qint64(info.f_bsize) - 1) / qint64(info.f_bsize));
    ASSERT_LE(blocks, info.f_bavail);
    const QByteArray filler = QFile::encodeName(Path_ + QStringLiteral(".filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    static const char zeros[4096] = {};
    if (blocks == 0) {
        // Writes until the filesystem refuses a 4 KB write, then fills the last part-block one
        // byte at a time.
        while (::write(fd, zeros, sizeof zeros) > 0) {
        }
        // The last partial block too, so that not one byte is left.
        while (::write(fd, zeros, 1) > 0) {
        }
    } else {
        // Writes exactly f_bavail - blocks blocks, taking partial writes into account.
        for (off_t left = off_t(info.f_bavail - blocks) * off_t(info.f_bsize); left > 0;) {
            const ssize_t written = ::write(fd, zeros, size_t(std::min<off_t>(left, sizeof zeros)));
            ASSERT_GT(written, 0);
            left -= written;
        }
    }
    ::close(fd);
    ASSERT_EQ(::statvfs(folder.constData(), &info), 0);
    // Checks that the filesystem really has exactly the requested room left.
    EXPECT_EQ(info.f_bavail, blocks);
    Filled_ = true;
}

void FullFilesystem::MakeReadOnly() {
    if (!Mounted_) return InjectWriteFailures();
    ASSERT_EQ(
        ::mount("tmpfs", QFile::encodeName(Folder_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, kTmpfsOptions),
        0);
    ReadOnly_ = true;
}

void FullFilesystem::MakeClosed() {
    if (Closed_) return;
    // Mode 0555 keeps the folder listable and searchable but lets no one add files.
    ASSERT_EQ(::chmod(QFile::encodeName(Folder_.path()).constData(), 0555), 0);
    // Root writes wherever it likes; this thread gives that up until Release().
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> caps{};
    ASSERT_EQ(::syscall(SYS_capget, &header, caps.data()), 0);
    savedCaps = caps;
    // Drops only DAC override. Search and read stay allowed, so a write is the only thing refused.
    caps[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    ASSERT_EQ(::syscall(SYS_capset, &header, caps.data()), 0);
    Closed_ = true;
}

QString FullFilesystem::Bring(WriteFault fault) {
    switch (fault) {
        case WriteFault::MissingFolder:
            // A subfolder that is never created, so a file there fails with ENOENT.
            return Path_ + QStringLiteral("brak/");
        case WriteFault::FullDisk:
            Fill();
            break;
        case WriteFault::ReadOnlyDisk:
            MakeReadOnly();
            break;
        case WriteFault::ClosedFolder:
            MakeClosed();
            break;
    }
    return Path_;
}

void FullFilesystem::Release() {
    // Steps are undone in this order so the filler can be removed: a closed folder or a read-only
    // mount would refuse the unlink.
    if (Closed_) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        ::syscall(SYS_capset, &header, savedCaps.data());
        ::chmod(QFile::encodeName(Folder_.path()).constData(), 0700);
        Closed_ = false;
    }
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
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the test
    // process.
    savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = savedLimit;
    // Only the soft limit drops to 0; the hard limit stays, so Release() can raise the soft limit
    // again.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    Injected_ = true;
}
