// The archive's own files are the user's alone, and a copy into it never
// replaces a file nor leaves half of one.
#include "platform/private_files.h"

#include "support/full_filesystem.h"
#include "support/private_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros return from the function and
    // need a void one, while this helper returns the path.
    QString Source(const QString& name, const QByteArray& bytes, QFileDevice::Permissions mode) {
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        EXPECT_TRUE(QFile::setPermissions(path, mode));
        return path;
    }
    QTemporaryDir Folder;
};

TEST_F(PrivateFilesTest, ACopyIsTheUsersAloneWhateverTheSourcesMode) {
    // These flags make mode 0755: rwx for the owner and r-x for group and others, which the next
    // line confirms.
    const QFileDevice::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QString script = Source("skrypt.sh", "#!/bin/sh\n", shared);
    ASSERT_EQ(FileMode(script), 0755);
    const QString target = Folder.filePath("kopia.sh");
    // The copy keeps the bytes but not the mode: it is 0600 even though the source was executable
    // and readable by everyone.
    ASSERT_TRUE(CopyToNewFile(script, target));
    EXPECT_EQ(ReadFileBytes(target), "#!/bin/sh\n");
    EXPECT_EQ(FileMode(target), 0600);
}

TEST_F(PrivateFilesTest, AnExistingTargetIsNeverReplaced) {
    const QString source = Source("nowy.pdf", "nowy", QFile::ReadOwner | QFile::WriteOwner);
    const QString target = Source("stary.pdf", "stary", QFile::ReadOwner | QFile::WriteOwner);
    int failure = 0;
    // The target already exists, so the copy fails with EEXIST in failure, and the old contents
    // stay.
    EXPECT_FALSE(CopyToNewFile(source, target, &failure));
    EXPECT_EQ(failure, EEXIST);
    EXPECT_EQ(ReadFileBytes(target), "stary");
}

TEST_F(PrivateFilesTest, AFailedCopyLeavesNothingAndSaysWhy) {
    int failure = 0;
    // A missing source fails with ENOENT, and no empty target is left behind.
    EXPECT_FALSE(CopyToNewFile(Folder.filePath("brak.pdf"), Folder.filePath("kopia.pdf"), &failure));
    EXPECT_EQ(failure, ENOENT);
    EXPECT_FALSE(QFile::exists(Folder.filePath("kopia.pdf")));

    // 256 KiB is enough that the copy cannot fit on the filled filesystem.
    const QString source = Source("duzy.bin", QByteArray(256 * 1024, 'x'), QFile::ReadOwner | QFile::WriteOwner);
    FullFilesystem disk;
    disk.Fill();
    failure = 0;
    EXPECT_FALSE(CopyToNewFile(source, disk.Path() + "kopia.bin", &failure));
    // The disk is released before the folder is listed. The listing then shows that the failed
    // copy left no partial file.
    disk.Release();
    EXPECT_EQ(failure, disk.Mounted() ? ENOSPC : EFBIG);  // a real full disk, or the injected failure
    EXPECT_TRUE(QDir(disk.Path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrivateFilesTest, NewFoldersAreTheUsersAloneAndExistingOnesKeepTheirMode) {
    const QString existing = Folder.filePath("dane");
    ASSERT_TRUE(QDir().mkpath(existing));
    // In Qt's permission flags, 0x7000 is all rights for the owner, 0x0700 for the user, 0x0050 is
    // read and execute for the group, and 0x0005 is read and execute for others. So the folder
    // mode is 0755.
    ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::Permissions(0x7755)));
    ASSERT_TRUE(CreatePrivateFolderPath(existing + "/archiwum/DK_Files"));
    // The folder that already existed keeps its 0755. Only the two folders the call creates get
    // 0700.
    EXPECT_EQ(FileMode(existing), 0755);
    EXPECT_EQ(FileMode(existing + "/archiwum"), 0700);
    EXPECT_EQ(FileMode(existing + "/archiwum/DK_Files"), 0700);
    // A trailing slash and a path that is already complete still count as success.
    EXPECT_TRUE(CreatePrivateFolderPath(existing + "/archiwum/DK_Files/"));  // there already

    ASSERT_TRUE(WriteFileBytes(Folder.filePath("plik"), "x"));
    // A regular file stands where a folder is needed, so the path cannot be made and the call
    // returns false.
    EXPECT_FALSE(CreatePrivateFolderPath(Folder.filePath("plik/DK_Files")));
}

// Each call makes a folder no other call made, empty and the user's alone;
// a missing parent is made too.
TEST_F(PrivateFilesTest, AUniqueFolderIsNewEmptyAndTheUsersAlone) {
    // cache/Temp does not exist yet, so the first call must also create it.
    const QString parent = Folder.filePath("cache/Temp");
    const QString first = CreateUniquePrivateFolder(parent, "poczta-");
    // The parent is given here with a trailing slash. The startsWith check below shows that the
    // result still has a single slash before the prefix.
    const QString second = CreateUniquePrivateFolder(parent + "/", "poczta-");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    for (const QString& folder : {first, second}) {
        EXPECT_TRUE(folder.startsWith(parent + "/poczta-")) << folder.toStdString();
        EXPECT_TRUE(folder.endsWith('/'));
        EXPECT_EQ(FileMode(folder), 0700);
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    // Exactly two folders exist under the parent, one for each call, so neither call reused or
    // left behind another.
    EXPECT_EQ(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(PrivateFilesTest, AUniqueFolderThatCannotBeMadeSaysWhy) {
    FullFilesystem disk;
    disk.MakeClosed();
    int failure = 0;
    // On failure the call returns an empty QString and sets EACCES, since the filesystem is closed
    // to writing.
    EXPECT_EQ(CreateUniquePrivateFolder(disk.Path(), "poczta-", &failure), QString());
    EXPECT_EQ(failure, EACCES);
    disk.Release();
    // Nothing may be left in the closed filesystem once it is released, so the failed call did not
    // leave a half-made folder.
    EXPECT_TRUE(QDir(disk.Path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

}  // namespace
