#include "output/zip_writer.h"

#include "output/archive_folder_fixture.h"
#include "output/backup_contents.h"
#include "output/zip_handles.h"
#include "support/tiny_disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

using Status = ArchiveOutcome::Status;

class ZipWriter : public ArchiveFolderTest {
protected:
    QStringList Names() const {
        return BackupEntryNames(data, data + QStringLiteral("DK_Files/"), data + QStringLiteral("archiwum.dkf"));
    }

    ArchiveOutcome Write(const QString& zipPath) { return WriteZipArchive(zipPath, data, Names(), Recording()); }

    QString zipPath() const { return output + QStringLiteral("kopia.zip"); }
};

TEST_F(ZipWriter, BackupHoldsTheAttachmentsSortedThenTheDatabaseAtTheRoot) {
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("DK_Files/.ukryty"), QStringLiteral("DK_Files/pusty.txt"),
                                    QStringLiteral("DK_Files/skany/Zażółć gęślą jaźń.pdf"),
                                    QStringLiteral("DK_Files/{0A1B2C3D}.jpg"),
                                    QStringLiteral("DK_Files/{11111111}.txt"), QStringLiteral("archiwum.dkf")}));
}

TEST_F(ZipWriter, ArchiveReadsBackWithStandardToolsByteForByte) {
    const ArchiveOutcome outcome = Write(zipPath());
    ASSERT_TRUE(outcome.Ok()) << outcome.path.toStdString();

    EXPECT_EQ(ZipEntryNames(zipPath()), Names());
    const ToolRun test = RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), zipPath()});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();

    const QString unpacked = root.path() + QStringLiteral("/unzip");
    const ToolRun unzip =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), zipPath(), QStringLiteral("-d"), unpacked});
    ASSERT_EQ(unzip.exitCode, 0) << unzip.output.toStdString();
    EXPECT_EQ(FolderDigests(unpacked), FolderDigests(data));
    EXPECT_EQ(QFileInfo(unpacked + QStringLiteral("/archiwum.dkf")).lastModified(),
              QFileInfo(data + QStringLiteral("archiwum.dkf")).lastModified());

    EXPECT_EQ(FileMode(zipPath()), 0600);
    EXPECT_EQ(EverythingUnder(output), QStringList{QStringLiteral("kopia.zip")});  // no temporary file left
    ExpectProgressToTheEnd();
}

TEST_F(ZipWriter, EntriesAreDeflatedFastestWithUtf8NamesUnixModesAndNoZip64) {
    ASSERT_TRUE(Write(zipPath()).Ok());
    const ToolRun info = RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-v"), zipPath()});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_EQ(info.output.count(QStringLiteral("compression sub-type (deflation):               superfast")), 6);

    for (const ZipDirectoryEntry& entry : ReadZipDirectory(zipPath())) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_EQ(entry.compressType, 8);
        EXPECT_FALSE(entry.extraFieldIds.contains(0x0001));  // no ZIP64 record
        EXPECT_TRUE(entry.extraFieldIds.contains(0x5455));   // the time to the second, in UTC
        // Only a name that is not plain ASCII needs (and gets) the UTF-8 flag.
        const bool ascii =
            std::all_of(entry.name.begin(), entry.name.end(), [](QChar c) { return c.unicode() < 0x80; });
        EXPECT_EQ((entry.flagBits & 0x800) != 0, !ascii);
        EXPECT_EQ(entry.createSystem, 3);
        EXPECT_EQ(entry.externalAttributes >> 16, static_cast<quint32>(0100000 | FileMode(data + entry.name)));
    }
    // Compressible data shrinks a good deal; random data hardly grows.
    const qint64 stored = 3 * 1024 * 1024 + 12345 + 40000;
    EXPECT_LT(QFileInfo(zipPath()).size(), stored + 1024 * 1024);
}

TEST_F(ZipWriter, CancelLeavesNoArchiveAndKeepsAnOlderFileUnderTheName) {
    ASSERT_TRUE(WriteFileBytes(zipPath(), "starsza kopia"));
    cancelAfterFirstReport = true;

    const ArchiveOutcome outcome = Write(zipPath());

    EXPECT_EQ(outcome.status, Status::Cancelled);
    EXPECT_EQ(ReadFileBytes(zipPath()), QByteArray("starsza kopia"));
    EXPECT_EQ(EverythingUnder(output), QStringList{QStringLiteral("kopia.zip")});
}

TEST_F(ZipWriter, CompleteArchiveReplacesAnOlderFileUnderTheName) {
    ASSERT_TRUE(WriteFileBytes(zipPath(), "starsza kopia"));
    ASSERT_TRUE(Write(zipPath()).Ok());
    EXPECT_EQ(ZipEntryNames(zipPath()), Names());
}

TEST_F(ZipWriter, TemporaryFileOfAKilledBackupIsRemovedByTheNextBackupAndNoOtherFile) {
    const QStringList foreign = {QStringLiteral("kopia.zip.Ab12Cd"), QStringLiteral(".ukryty"),
                                 QStringLiteral("notatki.dokarium-tmp-Ab12Cd")};
    for (const QString& name : foreign) ASSERT_TRUE(WriteFileBytes(output + name, "cudzy plik"));

    // A backup killed (SIGKILL) once it has begun writing the archive.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ArchiveCallbacks slow;
        slow.progress = [](double) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        WriteZipArchive(zipPath(), data, Names(), slow);
        ::_exit(0);
    }
    QString leftover;
    for (int wait = 0; wait < 30000 && leftover.isEmpty(); ++wait) {
        for (const QString& name : EverythingUnder(output))
            if (!foreign.contains(name)) leftover = name;
        if (leftover.isEmpty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_FALSE(leftover.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(output + leftover)) << leftover.toStdString();
    ASSERT_NE(leftover, QStringLiteral("kopia.zip"));
    // One of another backup being written at the same time, which holds it.
    const QString running = leftover.left(leftover.size() - 6) + QStringLiteral("Zz9Zz9");
    ASSERT_TRUE(WriteFileBytes(output + running, "PK"));
    FileDescriptor held(::open(QFile::encodeName(output + running).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);

    ASSERT_TRUE(WriteZipArchive(output + QStringLiteral("nowa.zip"), data, Names(), {}).Ok());

    QStringList expected = foreign + QStringList{QStringLiteral("nowa.zip"), running};
    expected.sort();
    EXPECT_EQ(EverythingUnder(output).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
}

TEST_F(ZipWriter, UnreadableFileIsNamedAndNoArchiveIsLeft) {
    QStringList names = Names();
    names.insert(1, QStringLiteral("DK_Files/zniknal.jpg"));

    const ArchiveOutcome outcome = WriteZipArchive(zipPath(), data, names, Recording());

    EXPECT_EQ(outcome.status, Status::ReadFailed);
    EXPECT_EQ(outcome.path, data + QStringLiteral("DK_Files/zniknal.jpg"));
    EXPECT_EQ(outcome.cause.reason, FailureReason::NotFound);
    EXPECT_TRUE(EverythingUnder(output).isEmpty());
}

TEST_F(ZipWriter, ArchiveThatCannotBeCreatedIsReportedAsAWriteFailure) {
    // A folder that is a file: refused to everyone, root included.
    const QString notAFolder = output + QStringLiteral("plik");
    ASSERT_TRUE(WriteFileBytes(notAFolder, "x"));
    const QString target = notAFolder + QStringLiteral("/kopia.zip");

    const ArchiveOutcome outcome = Write(target);

    EXPECT_EQ(outcome.status, Status::WriteFailed);
    EXPECT_EQ(outcome.path, target);
    EXPECT_EQ(outcome.cause.reason, FailureReason::NotAFolder);
}

TEST_F(ZipWriter, FullDiskIsReportedAndLeavesNothingOnIt) {
    if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
    const QString target = TinyDiskFolder() + QStringLiteral("kopia.zip");

    const ArchiveOutcome outcome = Write(target);

    EXPECT_EQ(outcome.status, Status::DiskFull);
    EXPECT_EQ(outcome.path, target);
    EXPECT_TRUE(EverythingUnder(TinyDiskFolder()).isEmpty());
}

}  // namespace
