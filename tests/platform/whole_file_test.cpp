// A file is written whole or not at all: a failed write, however it fails,
// leaves the older file as it was and nothing else behind, and says why.
#include "platform/whole_file.h"

#include "support/full_filesystem.h"
#include "support/private_home.h"
#include "support/tiny_disk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Writes `bytes` to `path` in pieces of 1000 bytes and commits; the errno of
// the failure, or 0 when written.
int WriteInPieces(const QString& path, const QByteArray& bytes, FileDurability durability) {
    WholeFile file;
    if (!file.Open(path, durability)) return file.Error();
    for (qsizetype at = 0; at < bytes.size(); at += 1000) {
        const auto size = static_cast<size_t>(std::min<qsizetype>(1000, bytes.size() - at));
        if (!file.Write(bytes.constData() + at, size)) return file.Error();
    }
    return file.Commit() ? 0 : file.Error();
}

// Every file of the folder, hidden ones too (a temporary file is
// "<name>.XXXXXX"), but the filler of a full disk.
QStringList FilesIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeAll(QStringLiteral(".filler"));
    return files;
}

TEST(WholeFileTest, ANewFileGetsItsModeAReplacedOneKeepsItsOwnAndALinkStaysALink) {
    QTemporaryDir folder;
    const mode_t umask = ::umask(022);
    const QString pdf = folder.filePath(QStringLiteral("opis.pdf"));
    ASSERT_EQ(WriteInPieces(pdf, "%PDF nowy", FileDurability::Synced), 0);
    EXPECT_EQ(ReadFileBytes(pdf), "%PDF nowy");
    EXPECT_EQ(FileMode(pdf), 0644);

    WholeFile working;
    const QString jpeg = folder.filePath(QStringLiteral("robocze.jpeg"));
    ASSERT_TRUE(working.Open(jpeg, FileDurability::Unsynced, 0600));
    ASSERT_TRUE(working.Write("JFIF", 4));
    ASSERT_TRUE(working.Commit());
    EXPECT_EQ(FileMode(jpeg), 0600);

    ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0640), 0);
    ASSERT_EQ(WriteInPieces(pdf, QByteArray(2500, 'x'), FileDurability::Synced), 0);
    EXPECT_EQ(ReadFileBytes(pdf), QByteArray(2500, 'x'));
    EXPECT_EQ(FileMode(pdf), 0640);
    ::umask(umask);

    // A symbolic link stays one, leading to the new file.
    const QString link = folder.filePath(QStringLiteral("skrot.pdf"));
    ASSERT_TRUE(QFile::link(pdf, link));
    ASSERT_EQ(WriteInPieces(link, "%PDF przez skrot", FileDurability::Synced), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(pdf), "%PDF przez skrot");
    EXPECT_EQ(FilesIn(folder.path()), QStringList({"opis.pdf", "robocze.jpeg", "skrot.pdf"}));
}

TEST(WholeFileTest, AFileNotCommittedLeavesTheOlderOneAsItWas) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("opis.pdf"));
    ASSERT_TRUE(WriteFileBytes(path, "stary"));
    {
        WholeFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.Write("nowy, niedokończony", 20));
        EXPECT_EQ(FilesIn(folder.path()).size(), 2);
    }
    EXPECT_EQ(ReadFileBytes(path), "stary");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"opis.pdf"});

    // A folder in the target's place is refused before anything is written.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.pdf")));
    EXPECT_EQ(WriteInPieces(folder.filePath(QStringLiteral("folder.pdf")), "x", FileDurability::Synced), EISDIR);
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"opis.pdf"});
}

class WholeFileFailure : public ::testing::TestWithParam<std::pair<WriteFault, int>> {};

TEST_P(WholeFileFailure, LeavesTheOlderFileAndNothingElseAndSaysWhy) {
    // Real failures need a disk of the test's own: as root here, elsewhere in
    // a private user and mount namespace.
    if (::geteuid() != 0 && !OnTinyDisk()) return RunThisTestOnTinyDisk();
    const auto [fault, error] = GetParam();
    for (const FileDurability durability : {FileDurability::Synced, FileDurability::Unsynced}) {
        for (const bool older : {false, true}) {
            if (older && fault == WriteFault::MissingFolder) continue;
            SCOPED_TRACE(testing::Message() << (durability == FileDurability::Synced ? "synced" : "unsynced")
                                            << (older ? ", over an older file" : ", a new file"));
            FullFilesystem disk;
            ASSERT_TRUE(disk.Mounted());
            if (older) {
                ASSERT_TRUE(WriteFileBytes(disk.Path() + "opis.pdf", "stary"));
            }
            const QString folder = disk.Bring(fault);
            // Small enough to stay in any buffer until the file is closed.
            EXPECT_EQ(WriteInPieces(folder + "opis.pdf", "%PDF-1.3 nowy", durability), error);
            EXPECT_EQ(WriteInPieces(folder + "zdjecie.jpeg", QByteArray(300 * 1024, 'x'), durability), error);
            disk.Release();
            EXPECT_EQ(FilesIn(disk.Path()), older ? QStringList{"opis.pdf"} : QStringList());
            if (older) {
                EXPECT_EQ(ReadFileBytes(disk.Path() + "opis.pdf"), "stary");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, WholeFileFailure,
                         ::testing::Values(std::pair{WriteFault::MissingFolder, ENOENT},
                                           std::pair{WriteFault::FullDisk, ENOSPC},
                                           std::pair{WriteFault::ReadOnlyDisk, EROFS},
                                           std::pair{WriteFault::ClosedFolder, EACCES}),
                         [](const auto& info) { return std::string(WriteFaultName(info.param.first)); });

}  // namespace
