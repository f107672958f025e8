#include "output/zip_extractor.h"

#include "output/archive_folder_fixture.h"
#include "output/backup_contents.h"
#include "output/zip_writer.h"
#include "support/tiny_disk.h"

#include <QFileInfo>

namespace {

using Status = ArchiveOutcome::Status;

class ZipExtractor : public ArchiveFolderTest {
protected:
    void SetUp() override {
        ArchiveFolderTest::SetUp();
        target = root.path() + QStringLiteral("/cel");
        ASSERT_TRUE(QDir().mkpath(target));
    }

    // The data folder backed up by the program's own writer.
    QString Backup() {
        const QString zip = output + QStringLiteral("kopia.zip");
        const QStringList names =
            BackupEntryNames(data, data + QStringLiteral("DK_Files/"), data + QStringLiteral("archiwum.dkf"));
        EXPECT_TRUE(WriteZipArchive(zip, data, names, {}).Ok());
        return zip;
    }

    ArchiveOutcome Extract(const QString& zip) { return ExtractZipArchive(zip, target, Recording()); }

    QString target;  // an empty folder to restore into
};

TEST_F(ZipExtractor, RestoresEveryFileByteForByteWithPrivateModesAndTimes) {
    const ArchiveOutcome outcome = Extract(Backup());
    ASSERT_TRUE(outcome.Ok()) << outcome.path.toStdString();

    EXPECT_EQ(FolderDigests(target), FolderDigests(data));
    for (const QString& name : EverythingUnder(target)) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo restored(target + QLatin1Char('/') + name);
        EXPECT_EQ(FileMode(restored.filePath()), restored.isDir() ? 0700 : 0600);
        if (restored.isFile()) {
            EXPECT_EQ(restored.lastModified(), QFileInfo(data + name).lastModified());
        }
    }
    ExpectProgressToTheEnd();
}

TEST_F(ZipExtractor, RestoresAnArchiveMadeByZipWithFolderEntries) {
    const QString zip = output + QStringLiteral("zip.zip");
    const ToolRun made = RunTool(QStringLiteral("zip"), {QStringLiteral("-qr"), zip, QStringLiteral(".")}, data);
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    ASSERT_TRUE(ZipEntryNames(zip).contains(QStringLiteral("DK_Files/skany/")));

    ASSERT_TRUE(Extract(zip).Ok());
    EXPECT_EQ(FolderDigests(target), FolderDigests(data));
}

// Entry names and where they would land: refused before anything is written.
struct UnsafeCase {
    const char* label;
    QString name;  // "<root>" stands for the test's temporary root folder
    bool symbolicLink;
    Status expected;
};

class ZipExtractorUnsafe : public ZipExtractor, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(ZipExtractorUnsafe, EntryOutsideTheTargetIsRefusedAndNothingIsWritten) {
    const UnsafeCase& unsafe = GetParam();
    QString name = unsafe.name;
    name.replace(QStringLiteral("<root>"), root.path());
    const QString zip = output + QStringLiteral("obca.zip");
    MakeCraftedZip(zip, {{QStringLiteral("DK_Files/zwykly.txt"), "zwykła treść"},
                         {name, "ucieczka", unsafe.symbolicLink},
                         {QStringLiteral("archiwum.dkf"), "baza"}});
    const QStringList before = EverythingUnder(root.path());

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, unsafe.expected);
    EXPECT_EQ(outcome.path, name);
    EXPECT_TRUE(EverythingUnder(target).isEmpty());
    EXPECT_EQ(EverythingUnder(root.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ZipExtractorUnsafe,
    ::testing::Values(UnsafeCase{"parent", QStringLiteral("../x"), false, Status::UnsafeEntry},
                      UnsafeCase{"absolute", QStringLiteral("<root>/x"), false, Status::UnsafeEntry},
                      UnsafeCase{"through_a_folder", QStringLiteral("DK_Files/../../x"), false, Status::UnsafeEntry},
                      UnsafeCase{"windows_parent", QStringLiteral("DK_Files\\..\\..\\x"), false, Status::UnsafeEntry},
                      UnsafeCase{"symbolic_link", QStringLiteral("DK_Files/link"), true, Status::SymbolicLinkEntry}),
    [](const ::testing::TestParamInfo<UnsafeCase>& info) { return std::string(info.param.label); });

TEST(EntryTargetPath, KeepsRelativePathsAndRefusesEscapes) {
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {QStringLiteral("DK_Files/a.jpg"), QStringLiteral("DK_Files/a.jpg")},
        {QStringLiteral("./DK_Files//a.jpg"), QStringLiteral("DK_Files/a.jpg")},
        {QStringLiteral("DK_Files\\a.jpg"), QStringLiteral("DK_Files/a.jpg")},
        {QStringLiteral("DK_Files/"), QStringLiteral("DK_Files")},
        {QStringLiteral("...txt"), QStringLiteral("...txt")},
        {QStringLiteral("a..b/c"), QStringLiteral("a..b/c")},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("./"), std::nullopt},
        {QStringLiteral("/etc/passwd"), std::nullopt},
        {QStringLiteral("\\x"), std::nullopt},
        {QStringLiteral(".."), std::nullopt},
        {QStringLiteral("a/../b"), std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(EntryTargetPath(name), expected) << name.toStdString();
}

TEST_F(ZipExtractor, DamagedEntryIsNamedAndLeavesNoFileUnderItsName) {
    const QString zip = output + QStringLiteral("uszkodzona.zip");
    const QByteArray photo = RandomBytes(200000, 11);  // random data is stored almost verbatim
    MakeCraftedZip(zip, {{QStringLiteral("DK_Files/zdjecie.jpg"), photo}});
    QByteArray bytes = ReadFileBytes(zip);
    const qsizetype at = bytes.indexOf(photo.mid(100000, 32));
    ASSERT_GE(at, 0);
    bytes[at + 5] = static_cast<char>(bytes[at + 5] ^ 0x40);
    ASSERT_TRUE(WriteFileBytes(zip, bytes));

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::DamagedEntry);
    EXPECT_EQ(outcome.path, QStringLiteral("DK_Files/zdjecie.jpg"));
    EXPECT_EQ(EverythingUnder(target), QStringList{QStringLiteral("DK_Files")});
}

TEST_F(ZipExtractor, FileThatIsNoArchiveOrIsCutShortIsRefused) {
    const QString text = output + QStringLiteral("tekst.zip");
    ASSERT_TRUE(WriteFileBytes(text, PolishText(5000)));
    const QString cut = output + QStringLiteral("ucieta.zip");
    const QByteArray whole = ReadFileBytes(Backup());
    ASSERT_TRUE(WriteFileBytes(cut, whole.left(whole.size() / 2)));

    for (const QString& zip : {text, cut}) {
        const ArchiveOutcome outcome = Extract(zip);
        EXPECT_EQ(outcome.status, Status::NotAnArchive) << zip.toStdString();
        EXPECT_EQ(outcome.path, zip);
    }
    EXPECT_TRUE(EverythingUnder(target).isEmpty());
}

TEST_F(ZipExtractor, CancelStopsTheRestore) {
    cancelAfterFirstReport = true;
    EXPECT_EQ(Extract(Backup()).status, Status::Cancelled);
}

TEST_F(ZipExtractor, FullDiskStopsTheRestoreWithoutATruncatedFile) {
    if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
    target = TinyDiskFolder() + QStringLiteral("Dokarium");
    ASSERT_TRUE(QDir().mkpath(target));

    const ArchiveOutcome outcome = Extract(Backup());

    EXPECT_EQ(outcome.status, Status::DiskFull);
    // Files restored before the disk filled are whole; none is cut short.
    const std::map<QString, QByteArray> original = FolderDigests(data);
    for (const auto& [name, digest] : FolderDigests(target)) {
        ASSERT_EQ(original.count(name), 1u) << name.toStdString();
        EXPECT_EQ(digest, original.at(name)) << name.toStdString();
    }
}

}  // namespace
