/*
 * Serves a one-file FUSE filesystem from a thread of the test, so that reads touching a chosen
 * byte range fail with EIO. The constructor opens the backing file and /dev/fuse, then mounts the
 * device read-only in a private mount folder, passing the device's descriptor in the mount
 * options. When the mount succeeds, a thread runs Serve. Serve polls the device and answers each
 * kernel request from the backing file and fixed attributes. It stops on Stop_, on FUSE_DESTROY,
 * or when reading the device fails for good. The destructor detaches the mount, stops and joins
 * the thread, then closes both descriptors.
 */
#include "support/failing_disk.h"

#include "support/private_mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// GETATTR answers every id other than the root with the file's attributes.
constexpr uint64_t kFileNode = 2;  // the one file; the root folder is FUSE_ROOT_ID
// Offered to the kernel as max_write and added to the request buffer, so one read of the device
// always has room for a whole request.
constexpr uint32_t kMaxWrite = 128 * 1024;

}  // namespace

void RunThisTestWithFailingDisk() {
    // This open only probes the device, so where FUSE is unusable the test is skipped before
    // RunThisTestInPrivateMounts is reached.
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) GTEST_SKIP() << "FUSE cannot be used here (/dev/fuse: " << std::strerror(errno) << ")";
    ::close(fuse);
    RunThisTestInPrivateMounts();
}

FailingDisk::FailingDisk(const QString& file, qint64 badFrom, qint64 badLength)
    : Folder_(PrivateMountFolder() + QStringLiteral("zly_dysk")),
      FilePath_(Folder_ + QLatin1Char('/') + QFileInfo(file).fileName()),
      Name_(QFile::encodeName(QFileInfo(file).fileName())),
      BadFrom_(static_cast<quint64>(badFrom)),
      BadTo_(static_cast<quint64>(badFrom + badLength)) {
    EXPECT_TRUE(InPrivateMounts()) << "a failing disk is mounted only by a test run with RunThisTestWithFailingDisk()";
    EXPECT_TRUE(QDir().mkpath(Folder_));
    Backing_ = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    EXPECT_TRUE(Backing_ >= 0 && ::fstat(Backing_, &info) == 0) << file.toStdString();
    // The size is read once, so a later change in the original's length is not reflected by the
    // mount.
    Size_ = static_cast<quint64>(info.st_size);
    Fuse_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    EXPECT_GE(Fuse_, 0) << std::strerror(errno);
    if (Fuse_ < 0) return;
    const QByteArray options = QStringLiteral("fd=%1,rootmode=40000,user_id=%2,group_id=%3")
                                   .arg(Fuse_)
                                   .arg(::getuid())
                                   .arg(::getgid())
                                   .toLatin1();
    Mounted_ = ::mount("dokarium-test", QFile::encodeName(Folder_).constData(), "fuse",
                       MS_NOSUID | MS_NODEV | MS_RDONLY, options.constData()) == 0;
    // errno is saved at once, because the EXPECT and the string building below may overwrite it.
    const int error = errno;
    if (Mounted_) {
        // The thread captures this, and the destructor's join keeps the object alive until the
        // thread has ended.
        Server_ = std::thread([this] { Serve(); });
        return;
    }
    // Kernels, containers and security modules that allow no FUSE mount in
    // a user namespace refuse it so.
    const bool notAllowed = error == EPERM || error == EACCES || error == ENODEV;
    EXPECT_TRUE(notAllowed) << "FUSE could not be mounted: " << std::strerror(error);
    WhyNotMounted_ = QStringLiteral("FUSE cannot be mounted here: ") + QString::fromLocal8Bit(std::strerror(error));
}

FailingDisk::~FailingDisk() {
    // The mount is detached before Stop_ is set. Serve then leaves its loop within one 50 ms poll
    // timeout.
    if (Mounted_) ::umount2(QFile::encodeName(Folder_).constData(), MNT_DETACH);
    Stop_ = true;
    if (Server_.joinable()) Server_.join();
    // Closing the device ends the connection: anything still waiting on it fails.
    if (Fuse_ >= 0) ::close(Fuse_);
    if (Backing_ >= 0) ::close(Backing_);
}

void FailingDisk::Serve() {
    std::vector<char> request(FUSE_MIN_READ_BUFFER + kMaxWrite);
    const auto reply = [this](uint64_t unique, int error, const void* data = nullptr, size_t size = 0) {
        // An error reply carries no payload, so any data passed along with it is dropped.
        if (error != 0) size = 0;
        fuse_out_header header{};
        header.len = static_cast<uint32_t>(sizeof header + size);
        // FUSE takes the negated errno in the header, so EIO is sent as -EIO.
        header.error = -error;
        header.unique = unique;
        std::vector<char> out(sizeof header + size);
        std::memcpy(out.data(), &header, sizeof header);
        if (size > 0) std::memcpy(out.data() + sizeof header, data, size);
        // Fails only when the request was interrupted meanwhile; nothing to do then.
        [[maybe_unused]] const ssize_t written = ::write(Fuse_, out.data(), out.size());
    };
    const auto attributes = [this](uint64_t node) {
        fuse_attr attr{};
        attr.ino = node;
        attr.uid = ::getuid();
        attr.gid = ::getgid();
        attr.blksize = 4096;
        if (node == FUSE_ROOT_ID) {
            attr.mode = S_IFDIR | 0755;
            attr.nlink = 2;
        } else {
            attr.mode = S_IFREG | 0644;
            attr.nlink = 1;
            attr.size = Size_;
            // blocks counts 512-byte units, rounded up: a 1000-byte file gives 2.
            attr.blocks = (Size_ + 511) / 512;
        }
        return attr;
    };

    while (!Stop_) {
        pollfd waiting{Fuse_, POLLIN, 0};
        // The timeout lets the loop notice Stop_ even when no request arrives.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const ssize_t got = ::read(Fuse_, request.data(), request.size());
        if (got < 0) {
            // These errors are retried; any other read error ends the server.
            if (errno == EINTR || errno == EAGAIN || errno == ENOENT) continue;
            return;  // ENODEV: unmounted
        }
        if (static_cast<size_t>(got) < sizeof(fuse_in_header)) continue;
        const auto* in = reinterpret_cast<const fuse_in_header*>(request.data());
        const char* argument = request.data() + sizeof *in;
        switch (in->opcode) {
            case FUSE_INIT: {
                const auto* init = reinterpret_cast<const fuse_init_in*>(argument);
                fuse_init_out out{};
                out.major = FUSE_KERNEL_VERSION;
                // The lower of the kernel's minor version and this header's is used, so both sides
                // speak a protocol version they share.
                out.minor = std::min<uint32_t>(init->minor, FUSE_KERNEL_MINOR_VERSION);
                out.max_readahead = init->max_readahead;
                out.max_write = kMaxWrite;
                out.max_background = 1;
                out.congestion_threshold = 1;
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_LOOKUP: {
                // The lookup's argument is the zero-terminated name. Any other name, or a lookup
                // from a node other than the root, gets ENOENT.
                if (in->nodeid != FUSE_ROOT_ID || Name_ != argument) {
                    reply(in->unique, ENOENT);
                    break;
                }
                fuse_entry_out entry{};
                entry.nodeid = kFileNode;
                entry.attr = attributes(kFileNode);
                reply(in->unique, 0, &entry, sizeof entry);
                break;
            }
            case FUSE_GETATTR: {
                fuse_attr_out out{};
                out.attr = attributes(in->nodeid);
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_OPEN: {
                // Reads go through the page cache, as on a real disk: the
                // kernel reads ahead in large requests and, when one fails,
                // reads page by page, so only the pages of the bad range fail
                // (a read() stops short at them, a mapped page there is a
                // SIGBUS).
                fuse_open_out out{};
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_READ: {
                const auto* asked = reinterpret_cast<const fuse_read_in*>(argument);
                // The requested range is clipped to the file: 4096 bytes asked at offset 1000 of a
                // 3000-byte file give from 1000 and to 3000.
                const uint64_t from = std::min<uint64_t>(asked->offset, Size_);
                const uint64_t to = std::min<uint64_t>(asked->offset + asked->size, Size_);
                // Any overlap with the bad range fails the whole request. With bad bytes 4096 to
                // 12287, a read of bytes 0 to 4095 succeeds and a read of bytes 0 to 8191 fails.
                if (from < BadTo_ && to > BadFrom_) {
                    reply(in->unique, EIO);
                    break;
                }
                std::vector<char> data(to - from);
                const ssize_t count = ::pread(Backing_, data.data(), data.size(), static_cast<off_t>(from));
                // A failed pread sends back its errno. Otherwise the reply carries the bytes
                // actually read.
                reply(in->unique, count < 0 ? errno : 0, data.data(), count < 0 ? 0 : static_cast<size_t>(count));
                break;
            }
            case FUSE_RELEASE:
            case FUSE_FLUSH:
                reply(in->unique, 0);
                break;
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
                // The kernel expects no reply to a forget, so none is written.
                break;  // never answered
            case FUSE_DESTROY:
                reply(in->unique, 0);
                // DESTROY ends the connection, so the loop returns after answering it.
                return;
            default:
                reply(in->unique, ENOSYS);
                break;
        }
    }
}
