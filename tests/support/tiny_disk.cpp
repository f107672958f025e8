/*
 * Mounts a tmpfs of kTinyDiskBytes on the private mount folder when running inside the private
 * mounts, and otherwise leaves the parent to run the test there.
 */
#include "support/tiny_disk.h"

#include "support/private_mounts.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

bool mountTinyDisk() {
    const QByteArray folder = QFile::encodeName(PrivateMountFolder());
    const QByteArray options = "size=" + QByteArray::number(kTinyDiskBytes);
    return ::mount("tmpfs", folder.constData(), "tmpfs", 0, options.constData()) == 0;
}

}  // namespace

bool OnTinyDisk() {
    if (!InPrivateMounts()) return false;
    // The mount is tried at most once per process; every later call returns that first result, and
    // a failed mount fails each test that asks.
    static const bool mounted = mountTinyDisk();
    EXPECT_TRUE(mounted) << "the tmpfs could not be mounted";
    return mounted;
}

QString TinyDiskFolder() {
    return PrivateMountFolder();
}

void RunThisTestOnTinyDisk() {
    RunThisTestInPrivateMounts();
}
