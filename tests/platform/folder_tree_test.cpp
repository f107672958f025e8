/*
 * Checks that RemoveFolderTree deletes a whole folder tree whose names include raw non-ASCII
 * bytes, removes a symbolic link inside it without following it, and returns true again once the
 * tree is gone. The link points at a sibling folder outside the tree, so a file that survives
 * there shows that the link itself was removed and its target was left alone.
 */
#include "platform/folder_tree.h"

#include "platform/file_name_bytes.h"
#include "support/private_home.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(RemoveFolderTree, RemovesEveryNameWhateverItsBytesAndFollowsNoLink) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString outside = root.path() + QStringLiteral("/cudze");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(WriteFileBytes(outside + QStringLiteral("/moje.txt"), "moje"));
    const QString tree = root.path() + QStringLiteral("/Dokarium");
    const QString folder = tree + QStringLiteral("/DK_Files/") +
                           FileNameFromBytes(
                               "Pisma_\xb3\xf3"
                               "dzkie");
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/DK_Files")));
    // The folder name exists only as bytes, so it is made with mkdir on FileNameBytes rather than
    // through QDir, with mode 0700.
    ASSERT_EQ(::mkdir(FileNameBytes(folder).constData(), 0700), 0);
    ASSERT_TRUE(WriteFileBytes(folder + QLatin1Char('/') + FileNameFromBytes("Umowa_\xb9\xe6.pdf"), "umowa"));
    ASSERT_TRUE(WriteFileBytes(tree + QStringLiteral("/archiwum.dkf"), "baza"));
    // The link "skrót" points at outside. If the removal followed it, moje.txt would be deleted,
    // and the check after the removal would fail.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(tree + QStringLiteral("/skrót")).constData()),
              0);

    EXPECT_TRUE(RemoveFolderTree(tree));

    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(ReadFileBytes(outside + QStringLiteral("/moje.txt")), QByteArray("moje"));
    // A missing tree counts as removed, so a repeated call also returns true.
    EXPECT_TRUE(RemoveFolderTree(tree));  // nothing left to remove
}

}  // namespace
