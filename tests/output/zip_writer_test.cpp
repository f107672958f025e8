#include "output/zip_writer.h"

#include "output/archive_folder_fixture.h"
#include "output/worker_threads.h"
#include "output/zip_handles.h"
#include "platform/file_name_bytes.h"
#include "support/file_mode_rights.h"
#include "support/tiny_disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    QStringList Names() const { return Contents().Names(); }

    ArchiveOutcome Write(const QString& zipPath) { return WriteZipArchive(zipPath, data, Contents(), Recording()); }

    QString zipPath() const { return output + QStringLiteral("kopia.zip"); }
};

TEST_F(ZipWriter, BackupHoldsTheAttachmentsSortedThenTheDatabaseAtTheRoot) {
    ASSERT_EQ(::symlink("nie_ma.jpg", QFile::encodeName(data + QStringLiteral("DK_Files/skrót.jpg")).constData()), 0);
    const ArchiveContents contents = Contents();
    EXPECT_EQ(contents.optional,
              (QStringList{QStringLiteral("DK_Files/.ukryty"), QStringLiteral("DK_Files/pusty.txt"),
                           QStringLiteral("DK_Files/skany/Zażółć gęślą jaźń.pdf"), QStringLiteral("DK_Files/skrót.jpg"),
                           QStringLiteral("DK_Files/{0A1B2C3D}.jpg"), QStringLiteral("DK_Files/{11111111}.txt")}));
    EXPECT_EQ(contents.required, QStringList{QStringLiteral("archiwum.dkf")});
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
        WriteZipArchive(zipPath(), data, Contents(), slow);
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

    ASSERT_TRUE(WriteZipArchive(output + QStringLiteral("nowa.zip"), data, Contents(), {}).Ok());

    QStringList expected = foreign + QStringList{QStringLiteral("nowa.zip"), running};
    expected.sort();
    EXPECT_EQ(EverythingUnder(output).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
}

// The entries of the archive with their SHA-256, as unzip unpacks them.
std::map<QString, QByteArray> UnpackedDigests(const QString& zipPath, const QString& folder) {
    const ToolRun unzip =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), zipPath, QStringLiteral("-d"), folder});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output.toStdString();
    return FolderDigests(folder);
}

TEST_F(ZipWriter, AttachmentsThatCannotBeReadAreLeftOutNamedAndEveryOtherFileIsBackedUp) {
    const QByteArray files = QFile::encodeName(data + QStringLiteral("DK_Files/"));
    // A link to a file that was deleted, one to a file that is there, a file
    // the user may not read, a folder the user may not read, a named pipe.
    ASSERT_EQ(::symlink("../usunięty.jpg", files + "{22222222}.jpg"), 0);
    ASSERT_EQ(::symlink("{11111111}.txt", files + "skrót.txt"), 0);
    Put(QStringLiteral("DK_Files/skany/zamknięty.pdf"), RandomBytes(5000, 9));
    ASSERT_EQ(::chmod(files + "skany/zamknięty.pdf", 0), 0);
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("DK_Files/zamknięta teczka")));
    Put(QStringLiteral("DK_Files/zamknięta teczka/pismo.pdf"), RandomBytes(5000, 10));
    ASSERT_EQ(::chmod(files + "zamknięta teczka", 0), 0);
    struct Reopen {
        QByteArray folder;
        ~Reopen() { ::chmod(folder.constData(), 0700); }
    } reopen{files + "zamknięta teczka"};
    ASSERT_EQ(::mkfifo(files + "kolejka", 0600), 0);
    const std::map<QString, QByteArray> original = FolderDigests(data);
    const FileModesBindRoot asAnyUser;

    const ArchiveOutcome outcome = Write(zipPath());

    ASSERT_EQ(outcome.status, Status::Incomplete);
    EXPECT_EQ(outcome.path, zipPath());
    ASSERT_EQ(outcome.leftOut.size(), 4u);
    const std::vector<std::pair<QString, FailureReason>> expected = {
        {QStringLiteral("DK_Files/kolejka"), FailureReason::NotARegularFile},
        {QStringLiteral("DK_Files/skany/zamknięty.pdf"), FailureReason::NoPermission},
        {QStringLiteral("DK_Files/zamknięta teczka"), FailureReason::NoPermission},
        {QStringLiteral("DK_Files/{22222222}.jpg"), FailureReason::DanglingLink}};
    for (size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(outcome.leftOut[n].path, expected[n].first);
        EXPECT_EQ(outcome.leftOut[n].cause.reason, expected[n].second) << expected[n].first.toStdString();
    }

    const ToolRun test = RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), zipPath()});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    QStringList kept = Names();
    for (const auto& [name, reason] : expected) kept.removeOne(name);
    EXPECT_EQ(ZipEntryNames(zipPath()), kept);
    std::map<QString, QByteArray> readable = original;
    readable.erase(QStringLiteral("DK_Files/skany/zamknięty.pdf"));
    readable.erase(QStringLiteral("DK_Files/zamknięta teczka/pismo.pdf"));
    EXPECT_EQ(UnpackedDigests(zipPath(), root.path() + QStringLiteral("/unzip")), readable);
    // The link to a file that is there holds that file, as a file of its own.
    EXPECT_EQ(readable.at(QStringLiteral("DK_Files/skrót.txt")),
              readable.at(QStringLiteral("DK_Files/{11111111}.txt")));
    for (const ZipDirectoryEntry& entry : ReadZipDirectory(zipPath()))
        EXPECT_TRUE(S_ISREG(entry.externalAttributes >> 16));
    EXPECT_EQ(EverythingUnder(output), QStringList{QStringLiteral("kopia.zip")});
    ExpectProgressToTheEnd();
}

// Attachments copied from an older system may have names in its code page
// (here CP1250 "ąć"), which are no UTF-8.
const QByteArray kCp1250Name = "Umowa_\xb9\xe6.pdf";

TEST_F(ZipWriter, NameThatIsNotUtf8IsKeptAsItsBytesAndALinkToAFolderIsLeftOutNamed) {
    const QString raw = QStringLiteral("DK_Files/") + FileNameFromBytes(kCp1250Name);
    Put(raw, RandomBytes(20000, 4));
    const QString folder = QStringLiteral("DK_Files/") + FileNameFromBytes(
                                                             "Pisma_\xb3\xf3"
                                                             "dzkie");  // "łódzkie"
    ASSERT_EQ(::mkdir(FileNameBytes(data + folder).constData(), 0700), 0);
    Put(folder + QStringLiteral("/list.txt"), "list");
    ASSERT_EQ(::symlink("skany", QFile::encodeName(data + QStringLiteral("DK_Files/skany_skrót")).constData()), 0);
    const std::map<QString, QByteArray> original = FolderDigests(data);
    ASSERT_EQ(original.count(raw), 1u);

    const ArchiveOutcome outcome = Write(zipPath());

    ASSERT_EQ(outcome.status, Status::Incomplete);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, QStringLiteral("DK_Files/skany_skrót"));
    EXPECT_EQ(outcome.leftOut[0].cause.reason, FailureReason::IsAFolder);
    const std::vector<ZipDirectoryEntry> entries = ReadZipDirectory(zipPath());
    const auto stored = std::find_if(entries.begin(), entries.end(), [](const ZipDirectoryEntry& entry) {
        return entry.rawName == "DK_Files/" + kCp1250Name;
    });
    ASSERT_NE(stored, entries.end());
    EXPECT_EQ(stored->flagBits & 0x800, 0);  // not said to be UTF-8
    EXPECT_EQ(stored->createSystem, 3);      // made on Unix, where names are bytes
    const ToolRun test = RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), zipPath()});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    EXPECT_EQ(UnpackedDigests(zipPath(), root.path() + QStringLiteral("/unzip")), original);
}

TEST_F(ZipWriter, AttachmentGoneWhileTheArchiveIsWrittenIsLeftOutAndTheRestWritten) {
    // Large enough that the threads cannot have read past it when the
    // archive is begun; a hole, so it costs no disk.
    const QString large = data + QStringLiteral("DK_Files/0film.mp4");
    ASSERT_TRUE(WriteFileBytes(large, {}));
    ASSERT_TRUE(QFile::resize(large, qint64(3 * WorkerThreadCount() + 8) * 1024 * 1024));
    const QString gone = QStringLiteral("DK_Files/{11111111}.txt");
    const std::map<QString, QByteArray> original = FolderDigests(data);
    ArchiveCallbacks callbacks = Recording();
    callbacks.progress = [&](double share) {
        reports.push_back(share);
        if (reports.size() == 1) QFile::remove(data + gone);
    };

    const ArchiveOutcome outcome = WriteZipArchive(zipPath(), data, Contents(), callbacks);

    ASSERT_EQ(outcome.status, Status::Incomplete);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, gone);
    EXPECT_EQ(outcome.leftOut[0].cause.reason, FailureReason::NotFound);
    std::map<QString, QByteArray> kept = original;
    kept.erase(gone);
    EXPECT_EQ(UnpackedDigests(zipPath(), root.path() + QStringLiteral("/unzip")), kept);
    EXPECT_EQ(EverythingUnder(output), QStringList{QStringLiteral("kopia.zip")});
    ExpectProgressToTheEnd();
}

TEST_F(ZipWriter, MissingAttachmentIsLeftOutButAMissingDatabaseLeavesNoArchive) {
    ArchiveContents contents = Contents();
    contents.optional.insert(1, QStringLiteral("DK_Files/zniknal.jpg"));

    const ArchiveOutcome withoutAttachment = WriteZipArchive(zipPath(), data, contents, Recording());

    ASSERT_EQ(withoutAttachment.status, Status::Incomplete);
    ASSERT_EQ(withoutAttachment.leftOut.size(), 1u);
    EXPECT_EQ(withoutAttachment.leftOut[0].path, QStringLiteral("DK_Files/zniknal.jpg"));
    EXPECT_EQ(withoutAttachment.leftOut[0].cause.reason, FailureReason::NotFound);
    EXPECT_EQ(ZipEntryNames(zipPath()), Names());

    ASSERT_TRUE(QFile::remove(zipPath()));
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("archiwum.dkf")));
    const ArchiveOutcome withoutDatabase = WriteZipArchive(zipPath(), data, contents, Recording());

    EXPECT_EQ(withoutDatabase.status, Status::ReadFailed);
    EXPECT_EQ(withoutDatabase.path, data + QStringLiteral("archiwum.dkf"));
    EXPECT_EQ(withoutDatabase.cause.reason, FailureReason::NotFound);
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
