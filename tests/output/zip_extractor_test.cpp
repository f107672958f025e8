#include "output/zip_extractor.h"

#include "output/archive_folder_fixture.h"
#include "output/zip_handles.h"
#include "output/zip_writer.h"
#include "platform/file_name_bytes.h"
#include "support/failing_disk.h"
#include "support/private_mounts.h"
#include "support/tiny_disk.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <optional>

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
        EXPECT_TRUE(WriteZipArchive(zip, data, Contents(), {}).Ok());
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

// The file's pages in memory that are not yet on the disk (dirty or being
// written back), as cachestat(2) tells them (Linux 6.5); nothing where the
// kernel has no such call.
std::optional<quint64> PagesNotOnTheDisk(const QString& path) {
    struct Range {
        quint64 offset = 0;
        quint64 length = 0;  // 0: to the end of the file
    } range;
    struct Stat {
        quint64 cached, dirty, writeback, evicted, recentlyEvicted;
    } stat{};
    constexpr long kCachestat = 451;  // the same number on every architecture
    FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen() || ::syscall(kCachestat, fd.get(), &range, &stat, 0) != 0) return std::nullopt;
    return stat.dirty + stat.writeback;
}

// Whether this disk shows a written file's pages as not on the disk until
// it is flushed (a disk that keeps them in memory only, like tmpfs, does
// not: they stay so).
bool UnflushedPagesShowOn(const QString& folder) {
    const QString probe = folder + QStringLiteral("/proba");
    if (!WriteFileBytes(probe, RandomBytes(64 * 1024, 1))) return false;
    const std::optional<quint64> written = PagesNotOnTheDisk(probe);
    FileDescriptor fd(::open(QFile::encodeName(probe).constData(), O_RDONLY | O_CLOEXEC));
    const bool flushed = fd.IsOpen() && ::fsync(fd.get()) == 0;
    const std::optional<quint64> after = PagesNotOnTheDisk(probe);
    QFile::remove(probe);
    return written.value_or(0) > 0 && flushed && after == quint64(0);
}

TEST_F(ZipExtractor, EveryAttachmentIsOnTheDiskBeforeTheDatabaseAppears) {
    const QString zip = Backup();
    if (!UnflushedPagesShowOn(target))
        GTEST_SKIP() << "this kernel or disk does not show which pages of a file are not yet on the disk";
    QStringList attachments = Contents().optional;
    const QString database = target + QStringLiteral("/archiwum.dkf");
    int looks = 0;
    QStringList notOnTheDisk;
    ArchiveCallbacks callbacks;
    // Reported while the database is unpacked, under its temporary name.
    callbacks.progress = [&](double) {
        if (QFileInfo::exists(database)) return;
        for (const QString& name : attachments)
            if (!QFileInfo::exists(target + QLatin1Char('/') + name)) return;
        ++looks;
        for (const QString& name : attachments)
            if (PagesNotOnTheDisk(target + QLatin1Char('/') + name).value_or(1) != 0) notOnTheDisk << name;
    };

    ASSERT_TRUE(ExtractZipArchive(zip, target, callbacks).Ok());

    EXPECT_GT(looks, 0);
    notOnTheDisk.removeDuplicates();
    EXPECT_TRUE(notOnTheDisk.isEmpty()) << notOnTheDisk.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(PagesNotOnTheDisk(database), quint64(0));
}

// Archives made by Info-ZIP's zip in the forms it writes, all of which
// `unzip -t` accepts: with folder entries, written as a stream (sizes in
// data descriptors after the data), with data descriptors forced, with
// ZIP64 records forced.
struct ZipToolCase {
    const char* label;
    const char* command;  // run by sh in the data folder; $0 is the archive
};

class ZipExtractorZipTool : public ZipExtractor, public ::testing::WithParamInterface<ZipToolCase> {};

TEST_P(ZipExtractorZipTool, ArchiveMadeByZipIsRestoredWhole) {
    const QString zip = output + QStringLiteral("zip.zip");
    const ToolRun made =
        RunTool(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(GetParam().command), zip}, data);
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    ASSERT_TRUE(ZipEntryNames(zip).contains(QStringLiteral("DK_Files/skany/")));
    ASSERT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip}).exitCode, 0);

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::Done) << outcome.path.toStdString();
    EXPECT_EQ(FolderDigests(target), FolderDigests(data));
}

INSTANTIATE_TEST_SUITE_P(Forms, ZipExtractorZipTool,
                         ::testing::Values(ZipToolCase{"folder_entries", "zip -qr \"$0\" ."},
                                           ZipToolCase{"stream", "zip -qr - . | cat > \"$0\""},
                                           ZipToolCase{"data_descriptors", "zip -qr -fd \"$0\" ."},
                                           ZipToolCase{"zip64", "zip -qr -fz \"$0\" ."}),
                         [](const ::testing::TestParamInfo<ZipToolCase>& info) {
                             return std::string(info.param.label);
                         });

// Entry names and where they would land: refused before anything is written.
struct UnsafeCase {
    const char* label;
    QString name;  // "<root>" stands for the test's temporary root folder
    bool symbolicLink;
    Status expected;
    int createSystem = 3;  // 0: made on Windows, where "\\" separates folders
};

class ZipExtractorUnsafe : public ZipExtractor, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(ZipExtractorUnsafe, EntryOutsideTheTargetIsRefusedAndNothingIsWritten) {
    const UnsafeCase& unsafe = GetParam();
    QString name = unsafe.name;
    name.replace(QStringLiteral("<root>"), root.path());
    const QString zip = output + QStringLiteral("obca.zip");
    MakeCraftedZip(zip, {{QStringLiteral("DK_Files/zwykly.txt"), "zwykła treść"},
                         {name, "ucieczka", unsafe.symbolicLink, unsafe.createSystem},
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
    ::testing::Values(
        UnsafeCase{"parent", QStringLiteral("../x"), false, Status::UnsafeEntry},
        UnsafeCase{"absolute", QStringLiteral("<root>/x"), false, Status::UnsafeEntry},
        UnsafeCase{"through_a_folder", QStringLiteral("DK_Files/../../x"), false, Status::UnsafeEntry},
        UnsafeCase{"windows_parent", QStringLiteral("DK_Files\\..\\..\\x"), false, Status::UnsafeEntry, 0},
        UnsafeCase{"symbolic_link", QStringLiteral("DK_Files/link"), true, Status::SymbolicLinkEntry},
        UnsafeCase{"same_name", QStringLiteral("DK_Files/zwykly.txt"), false, Status::DuplicateEntry},
        UnsafeCase{"same_after_normalising", QStringLiteral("./DK_Files//zwykly.txt"), false, Status::DuplicateEntry},
        UnsafeCase{"windows_same_name", QStringLiteral("DK_Files\\zwykly.txt"), false, Status::DuplicateEntry, 0},
        UnsafeCase{"file_where_a_folder_is", QStringLiteral("DK_Files"), false, Status::DuplicateEntry},
        UnsafeCase{"folder_where_a_file_is", QStringLiteral("DK_Files/zwykly.txt/"), false, Status::DuplicateEntry}),
    [](const ::testing::TestParamInfo<UnsafeCase>& info) { return std::string(info.param.label); });

TEST(EntryTargetPath, KeepsRelativePathsAndRefusesEscapes) {
    struct Case {
        QString name;
        bool backslashSeparates;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("DK_Files/a.jpg"), false, QStringLiteral("DK_Files/a.jpg")},
        {QStringLiteral("./DK_Files//a.jpg"), false, QStringLiteral("DK_Files/a.jpg")},
        {QStringLiteral("DK_Files\\a.jpg"), true, QStringLiteral("DK_Files/a.jpg")},
        {QStringLiteral("DK_Files\\a.jpg"), false, QStringLiteral("DK_Files\\a.jpg")},
        {QStringLiteral("DK_Files/..\\evil.txt"), false, QStringLiteral("DK_Files/..\\evil.txt")},
        {QStringLiteral("DK_Files/"), false, QStringLiteral("DK_Files")},
        {QStringLiteral("...txt"), false, QStringLiteral("...txt")},
        {QStringLiteral("a..b/c"), false, QStringLiteral("a..b/c")},
        {QStringLiteral(""), false, std::nullopt},
        {QStringLiteral("./"), false, std::nullopt},
        {QStringLiteral("/etc/passwd"), false, std::nullopt},
        {QStringLiteral("\\x"), true, std::nullopt},
        {QStringLiteral("DK_Files\\..\\x"), true, std::nullopt},
        {QStringLiteral(".."), false, std::nullopt},
        {QStringLiteral("a/../b"), false, std::nullopt},
    };
    for (const Case& one : cases)
        EXPECT_EQ(EntryTargetPath(one.name, one.backslashSeparates), one.expected)
            << one.name.toStdString() << " " << one.backslashSeparates;
}

// Flips one byte in the middle of a file's data inside the archive (random
// bytes are stored as they are, so they can be found there).
void DamageStoredData(const QString& zip, const QByteArray& content) {
    QByteArray bytes = ReadFileBytes(zip);
    const qsizetype at = bytes.indexOf(content.mid(content.size() / 2, 32));
    ASSERT_GE(at, 0);
    bytes[at + 5] = static_cast<char>(bytes[at + 5] ^ 0x40);
    ASSERT_TRUE(WriteFileBytes(zip, bytes));
}

TEST_F(ZipExtractor, DamagedEntryIsLeftOutAndEverySoundFileIsRestored) {
    const QString damaged = QStringLiteral("DK_Files/{0A1B2C3D}.jpg");
    const QString zip = Backup();
    DamageStoredData(zip, ReadFileBytes(data + damaged));

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::Incomplete);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, damaged);
    EXPECT_EQ(outcome.leftOut[0].cause.reason, FailureReason::DamagedEntry);
    std::map<QString, QByteArray> sound = FolderDigests(data);
    sound.erase(damaged);
    EXPECT_EQ(FolderDigests(target), sound);  // nothing under the damaged name, no temporary file either
    ExpectProgressToTheEnd();
}

TEST_F(ZipExtractor, EntryPackedByAnUnknownMethodIsLeftOutWithItsReason) {
    const QString zip = output + QStringLiteral("metoda.zip");
    MakeCraftedZip(
        zip, {{QStringLiteral("DK_Files/nieznana.bin"), PolishText(1000)}, {QStringLiteral("archiwum.dkf"), "baza"}});
    QByteArray bytes = ReadFileBytes(zip);
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04") && central > 0);
    bytes[8] = bytes[central + 10] = 97;  // the first entry's method: one libzip does not know
    ASSERT_TRUE(WriteFileBytes(zip, bytes));

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::Incomplete);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, QStringLiteral("DK_Files/nieznana.bin"));
    EXPECT_EQ(FailureCauseText(outcome.leftOut[0].cause),
              QStringLiteral("plik w archiwum jest zaszyfrowany albo spakowany nieznaną metodą"));
    EXPECT_EQ(EverythingUnder(target), QStringList{QStringLiteral("archiwum.dkf")});  // no folder for it either
}

// Every one-bit change of an entry's name in the central directory alone
// (its local header keeps the true name), as a damaged sector near the end
// of a backup makes it: the entry is damaged. It is left out and named as
// it reads, and nothing is restored under a name the backup did not hold;
// or, when the changed name collides with another entry's, the archive is
// refused whole.
TEST_F(ZipExtractor, NameChangedInTheCentralDirectoryOnlyIsADamagedEntry) {
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("DK_Files/{0A1B2C3D}.jpg")));  // small, so many restores are quick
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("DK_Files/{11111111}.txt")));
    const QString changed = QStringLiteral("DK_Files/{22222222}.txt");
    Put(changed, PolishText(3000));
    const std::map<QString, QByteArray> original = FolderDigests(data);
    QStringList sound = EverythingUnder(data);
    sound.removeOne(changed);
    std::map<QString, QByteArray> others = original;
    others.erase(changed);
    const QByteArray whole = ReadFileBytes(Backup());
    const qsizetype central = whole.lastIndexOf(changed.toUtf8());  // the central directory is last
    ASSERT_GT(central, whole.indexOf(changed.toUtf8()));

    int damaged = 0;
    for (qsizetype at = central; at < central + changed.size(); ++at) {
        // The lowest bit ("/" and "." become each other) and one more, a
        // different one from byte to byte.
        for (const int bit : {0, static_cast<int>((at - central) % 7) + 1}) {
            SCOPED_TRACE(QStringLiteral("byte %1, bit %2").arg(at - central).arg(bit).toStdString());
            QByteArray bytes = whole;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            const QString zip = output + QStringLiteral("zmieniona.zip");
            ASSERT_TRUE(WriteFileBytes(zip, bytes));
            ASSERT_TRUE(QDir(target).removeRecursively() && QDir().mkpath(target));

            const ArchiveOutcome outcome = ExtractZipArchive(zip, target, {});

            if (outcome.status == Status::DuplicateEntry || outcome.status == Status::UnsafeEntry) {
                ASSERT_TRUE(EverythingUnder(target).isEmpty());
                continue;
            }
            ++damaged;
            ASSERT_EQ(outcome.status, Status::Incomplete);
            ASSERT_EQ(outcome.leftOut.size(), 1u);
            EXPECT_NE(outcome.leftOut[0].path, changed);
            EXPECT_EQ(outcome.leftOut[0].cause.reason, FailureReason::DamagedEntry);
            EXPECT_TRUE(outcome.databaseRestored);
            ASSERT_EQ(FolderDigests(target), others);
            ASSERT_EQ(EverythingUnder(target), sound);  // no folder made for the changed name either
        }
    }
    EXPECT_GE(damaged, 40);
}

TEST_F(ZipExtractor, NameChangedInTheCentralDirectoryIsNamedAsItReads) {
    const QString zip = Backup();
    QByteArray bytes = ReadFileBytes(zip);
    const qsizetype central = bytes.lastIndexOf("DK_Files/{11111111}.txt");
    bytes[central + 2] = ']';  // "_" with one bit changed
    ASSERT_TRUE(WriteFileBytes(zip, bytes));

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::Incomplete);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, QStringLiteral("DK]Files/{11111111}.txt"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/DK]Files")));
}

TEST_F(ZipExtractor, FolderEntryWhoseNameChangedInTheCentralDirectoryIsLeftOutNamed) {
    const QString zip = output + QStringLiteral("zip.zip");
    ASSERT_EQ(RunTool(QStringLiteral("zip"), {QStringLiteral("-qr"), zip, QStringLiteral(".")}, data).exitCode, 0);
    QByteArray bytes = ReadFileBytes(zip);
    // The folder entry's central record: its signature 46 bytes before the
    // name, which is the whole name.
    const QByteArray folder = "DK_Files/skany/";
    qsizetype at = -1;
    for (qsizetype found = bytes.indexOf(folder); found >= 46; found = bytes.indexOf(folder, found + 1))
        if (bytes.mid(found - 46, 4) == "PK\x01\x02" && bytes[found - 46 + 28] == folder.size()) at = found;
    ASSERT_GT(at, 0);
    bytes[at + 13] = 'x';  // "y" with one bit changed
    ASSERT_TRUE(WriteFileBytes(zip, bytes));

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::Incomplete);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, QStringLiteral("DK_Files/skanx"));
    EXPECT_EQ(FolderDigests(target), FolderDigests(data));  // its file has a folder all the same
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/DK_Files/skanx")));
}

// A restore killed at any moment must not look complete: while any
// attachment is missing, so is the database file.
TEST_F(ZipExtractor, DatabaseFileIsPutInPlaceOnlyAfterEveryAttachment) {
    const QString zip = output + QStringLiteral("baza_pierwsza.zip");
    const QStringList attachments = {QStringLiteral("DK_Files/a.jpg"), QStringLiteral("DK_Files/skany/b.jpg"),
                                     QStringLiteral("DK_Files/c.txt")};
    MakeCraftedZip(zip, {{QStringLiteral("archiwum.dkf"), PolishText(100000)},
                         {attachments[0], RandomBytes(2 * 1024 * 1024, 1)},
                         {attachments[1], RandomBytes(2 * 1024 * 1024, 2)},
                         {attachments[2], PolishText(3 * 1024 * 1024)}});
    QStringList missingBesideTheDatabase;
    ArchiveCallbacks callbacks;
    callbacks.progress = [&](double) {
        if (!QFileInfo::exists(target + QStringLiteral("/archiwum.dkf"))) return;
        for (const QString& name : attachments)
            if (!QFileInfo::exists(target + QLatin1Char('/') + name)) missingBesideTheDatabase << name;
    };

    ASSERT_TRUE(ExtractZipArchive(zip, target, callbacks).Ok());

    EXPECT_TRUE(missingBesideTheDatabase.isEmpty()) << missingBesideTheDatabase.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(FolderDigests(target).size(), 4u);
}

TEST_F(ZipExtractor, BackslashSeparatesFoldersOnlyInArchivesMadeOnWindows) {
    // Names a Linux user may give attachments; the program's own backup of
    // them must come back as it was.
    Put(QStringLiteral("DK_Files/..\\evil.txt"), "nie ucieka");
    Put(QStringLiteral("DK_Files/x\\y.txt"), "jeden plik");
    ASSERT_EQ(Extract(Backup()).status, Status::Done);
    EXPECT_EQ(FolderDigests(target), FolderDigests(data));

    const QString windows = output + QStringLiteral("windows.zip");
    MakeCraftedZip(windows, {{QStringLiteral("DK_Files\\skany\\a.txt"), "a", false, 0},
                             {QStringLiteral("archiwum.dkf"), "baza", false, 0}});
    ASSERT_TRUE(QDir(target).removeRecursively() && QDir().mkpath(target));
    ASSERT_EQ(Extract(windows).status, Status::Done);
    EXPECT_EQ(EverythingUnder(target),
              (QStringList{QStringLiteral("DK_Files"), QStringLiteral("DK_Files/skany"),
                           QStringLiteral("DK_Files/skany/a.txt"), QStringLiteral("archiwum.dkf")}));
}

TEST_F(ZipExtractor, NameWithoutTheUtf8FlagIsReadAsCp852UnlessItIsUtf8) {
    const QString zip = output + QStringLiteral("cp852.zip");
    MakeCraftedZip(zip, {
                            // Written on Windows in the OEM code page.
                            {{}, "baza", false, 0, QByteArray("baza_\xbe\xa2\x88\x86.dkf")},
                            {{},
                             "plik",
                             false,
                             0,
                             QByteArray("DK_Files/\x9d\xa2"
                                        "d\xab.txt")},
                            // Written by zip on Linux: UTF-8 without the flag.
                            {{}, "gęś", false, 3, QStringLiteral("DK_Files/gęś.txt").toUtf8()},
                            // With the flag.
                            {QStringLiteral("DK_Files/źdźbło.txt"), "źdźbło"},
                        });

    ASSERT_EQ(Extract(zip).status, Status::Done);

    EXPECT_EQ(EverythingUnder(target),
              (QStringList{QStringLiteral("DK_Files"), QStringLiteral("DK_Files/gęś.txt"),
                           QStringLiteral("DK_Files/Łódź.txt"), QStringLiteral("DK_Files/źdźbło.txt"),
                           QStringLiteral("baza_żółć.dkf")}));
    EXPECT_EQ(ReadFileBytes(target + QStringLiteral("/baza_żółć.dkf")), QByteArray("baza"));
}

TEST_F(ZipExtractor, NamesThatAreNotUtf8ComeBackAsTheSameBytes) {
    // Copied from an older system: CP1250 names, of a file and of a folder.
    Put(QStringLiteral("DK_Files/") + FileNameFromBytes("Umowa_\xb9\xe6.pdf"), RandomBytes(20000, 4));
    const QString folder = QStringLiteral("DK_Files/") + FileNameFromBytes(
                                                             "Pisma_\xb3\xf3"
                                                             "dzkie");
    ASSERT_EQ(::mkdir(FileNameBytes(data + folder).constData(), 0700), 0);
    Put(folder + QStringLiteral("/list.txt"), "list");

    ASSERT_EQ(Extract(Backup()).status, Status::Done);

    EXPECT_EQ(FolderDigests(target), FolderDigests(data));
    EXPECT_EQ(EverythingUnder(target), EverythingUnder(data));
}

// The same name bytes, no UTF-8, without the UTF-8 flag: an entry made on
// Unix holds a name as the disk held it; one made on Windows holds it in the
// OEM code page (here CP852 "Łódź").
TEST_F(ZipExtractor, NameThatIsNotUtf8IsItsBytesWhenMadeOnUnixAndCp852WhenMadeOnWindows) {
    const QByteArray name = QByteArray(
        "DK_Files/\x9d\xa2"
        "d\xab.txt");
    struct Case {
        int createSystem;
        QString restored;
    };
    for (const Case& one : {Case{3, FileNameFromBytes(name)}, Case{0, QStringLiteral("DK_Files/Łódź.txt")}}) {
        SCOPED_TRACE(one.createSystem);
        const QString zip = output + QStringLiteral("nazwy.zip");
        MakeCraftedZip(zip, {{{}, "plik", false, one.createSystem, name}, {QStringLiteral("archiwum.dkf"), "baza"}});
        const QString folder = target + QString::number(one.createSystem);
        ASSERT_TRUE(QDir().mkpath(folder));

        ASSERT_EQ(ExtractZipArchive(zip, folder, {}).status, Status::Done);

        EXPECT_EQ(EverythingUnder(folder),
                  (QStringList{QStringLiteral("DK_Files"), one.restored, QStringLiteral("archiwum.dkf")}));
        EXPECT_EQ(ReadFileBytes(folder + QLatin1Char('/') + one.restored), QByteArray("plik"));
    }
}

// The process's time zone (TZ, POSIX rules) for as long as it lives.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) { Set(zone); }
    ~TimeZone() {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    void Set(const char* zone) {
        qputenv("TZ", zone);
        tzset();
    }

private:
    QByteArray saved_;
    bool had_;
};

time_t modificationTime(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mtime : -1;
}

TEST_F(ZipExtractor, TimesComeBackToTheSecondAcrossATimeZoneChange) {
    const timespec when{1'700'000'000 + 17, 559'000'000};  // an odd second and a fraction
    const timespec times[2] = {when, when};
    const std::map<QString, QByteArray> files = FolderDigests(data);
    for (const auto& [name, digest] : files)
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(data + name).constData(), times, 0), 0);
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const QString zip = Backup();

    zone.Set("EST5EDT,M3.2.0,M11.1.0");
    ASSERT_EQ(Extract(zip).status, Status::Done);
    const QString unpacked = root.path() + QStringLiteral("/unzip");
    ASSERT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), unpacked}).exitCode,
              0);
    for (const auto& [name, digest] : files) {
        EXPECT_EQ(modificationTime(target + QLatin1Char('/') + name), when.tv_sec) << name.toStdString();
        EXPECT_EQ(modificationTime(unpacked + QLatin1Char('/') + name), when.tv_sec) << name.toStdString();
    }

    // An archive without the exact time, as older backups are, keeps its DOS
    // time, read as local time.
    const QString old = output + QStringLiteral("stara.zip");
    MakeCraftedZip(old, {{QStringLiteral("archiwum.dkf"), "baza"}});
    ASSERT_TRUE(QDir(target).removeRecursively() && QDir().mkpath(target));
    ASSERT_EQ(Extract(old).status, Status::Done);
    std::tm local{};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 17;
    local.tm_hour = 10;
    local.tm_min = 30;
    local.tm_isdst = -1;
    EXPECT_EQ(modificationTime(target + QStringLiteral("/archiwum.dkf")), std::mktime(&local));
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

// Where the disk holding the archive fails to read: in the middle of an
// entry's data, or in the central directory at its end.
struct BadPlaceCase {
    const char* label;
    bool inTheDirectory;
};

void PrintTo(const BadPlaceCase& place, std::ostream* out) {
    *out << place.label;
}

class ZipExtractorFailingDisk : public ZipExtractor, public ::testing::WithParamInterface<BadPlaceCase> {};

TEST_P(ZipExtractorFailingDisk, ReadErrorOfTheArchiveStopsTheRestoreWithItsReason) {
    if (!InPrivateMounts()) return RunThisTestWithFailingDisk();
    const QString zip = Backup();
    const QByteArray bytes = ReadFileBytes(zip);
    const QByteArray photo = ReadFileBytes(data + QStringLiteral("DK_Files/{0A1B2C3D}.jpg"));
    const qsizetype at =
        GetParam().inTheDirectory ? bytes.size() - 200 : bytes.indexOf(photo.mid(photo.size() / 2, 32));
    ASSERT_GE(at, 0);
    FailingDisk disk(zip, at, 4096);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNotMounted().toStdString();

    const ArchiveOutcome outcome = ExtractZipArchive(disk.FilePath(), target, Recording());

    EXPECT_EQ(outcome.status, Status::ReadFailed);
    EXPECT_EQ(outcome.path, disk.FilePath());
    EXPECT_EQ(outcome.cause.reason, FailureReason::DiskError);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/archiwum.dkf")));  // stopped before the database
}

INSTANTIATE_TEST_SUITE_P(Places, ZipExtractorFailingDisk,
                         ::testing::Values(BadPlaceCase{"in_an_entry", false}, BadPlaceCase{"in_the_directory", true}),
                         [](const ::testing::TestParamInfo<BadPlaceCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ZipExtractor, CancelStopsTheRestore) {
    cancelAfterFirstReport = true;
    EXPECT_EQ(Extract(Backup()).status, Status::Cancelled);
}

TEST_F(ZipExtractor, FullDiskStopsTheRestoreWithoutATruncatedFile) {
    if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
    target = TinyDiskFolder() + QStringLiteral("Dokarium");
    ASSERT_TRUE(QDir().mkpath(target));
    const QString zip = output + QStringLiteral("mala.zip");
    const std::map<QString, QByteArray> contents = {{QStringLiteral("DK_Files/a.jpg"), RandomBytes(60000, 1)},
                                                    {QStringLiteral("DK_Files/b.jpg"), RandomBytes(60000, 2)},
                                                    {QStringLiteral("archiwum.dkf"), PolishText(60000)}};
    std::vector<CraftedEntry> entries;
    for (const auto& [name, content] : contents) entries.push_back({name, content});
    MakeCraftedZip(zip, entries);
    // The archive fits; something else fills the disk once the restore runs.
    ArchiveCallbacks callbacks;
    bool filled = false;
    callbacks.progress = [&](double) {
        if (filled) return;
        filled = true;
        QFile filler(TinyDiskFolder() + QStringLiteral("wypelniacz"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    };

    const ArchiveOutcome outcome = ExtractZipArchive(zip, target, callbacks);

    EXPECT_EQ(outcome.status, Status::DiskFull);
    // Files restored before the disk filled are whole; none is cut short.
    for (const auto& [name, digest] : FolderDigests(target)) {
        ASSERT_EQ(contents.count(name), 1u) << name.toStdString();
        EXPECT_EQ(digest, QCryptographicHash::hash(contents.at(name), QCryptographicHash::Sha256).toHex())
            << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/archiwum.dkf")));
}

// A "ZIP bomb": little data that unpacks to far more than the disk holds.
const QByteArray kBombContent(8 * 1024 * 1024, '\0');

TEST_F(ZipExtractor, ArchiveLargerThanTheFreeRoomIsRefusedBeforeAnythingIsWritten) {
    if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
    target = TinyDiskFolder() + QStringLiteral("Dokarium");
    ASSERT_TRUE(QDir().mkpath(target));
    const QString zip = output + QStringLiteral("bomba.zip");
    MakeCraftedZip(zip,
                   {{QStringLiteral("DK_Files/bomba.bin"), kBombContent}, {QStringLiteral("archiwum.dkf"), "baza"}});

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::NotEnoughRoom);
    EXPECT_EQ(outcome.path, target);
    EXPECT_GE(outcome.bytesNeeded, static_cast<uint64_t>(kBombContent.size()));
    EXPECT_LE(outcome.bytesFree, static_cast<uint64_t>(kTinyDiskBytes));
    EXPECT_TRUE(EverythingUnder(target).isEmpty());
}

// Declared sizes whose sum, or one of them rounded up to whole blocks,
// passes 2^64.
struct HugeSizesCase {
    const char* label;
    std::vector<quint64> declared;  // of the bomb, then of other entries
};

void PrintTo(const HugeSizesCase& sizes, std::ostream* out) {
    *out << sizes.label;
}

class ZipExtractorHugeSizes : public ZipExtractor, public ::testing::WithParamInterface<HugeSizesCase> {};

TEST_P(ZipExtractorHugeSizes, ArchiveDeclaringSizesNear2To64IsRefusedBeforeAnythingIsWritten) {
    if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
    target = TinyDiskFolder() + QStringLiteral("Dokarium");
    ASSERT_TRUE(QDir().mkpath(target));
    std::vector<CraftedEntry> entries;
    for (size_t n = 0; n < GetParam().declared.size(); ++n) {
        CraftedEntry entry{QStringLiteral("DK_Files/%1.bin").arg(n), n == 0 ? kBombContent : QByteArray("x")};
        entry.declaredSize = GetParam().declared[n];
        entries.push_back(entry);
    }
    entries.push_back({QStringLiteral("archiwum.dkf"), "baza"});
    const QString zip = output + QStringLiteral("zip64.zip");
    MakeCraftedZip(zip, entries);

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::NotEnoughRoom);
    EXPECT_EQ(outcome.bytesNeeded, UINT64_MAX);  // no sum past 2^64 wraps around
    EXPECT_TRUE(EverythingUnder(target).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Zip64, ZipExtractorHugeSizes,
    ::testing::Values(HugeSizesCase{"rounded_up_past_2_to_64", {UINT64_MAX - 100}},
                      HugeSizesCase{"adding_up_to_2_to_64", {quint64(1) << 63, quint64(1) << 63}},
                      HugeSizesCase{"adding_up_past_2_to_64", {quint64(3) << 62, quint64(3) << 62, 12345}}),
    [](const ::testing::TestParamInfo<HugeSizesCase>& info) { return std::string(info.param.label); });

TEST_F(ZipExtractor, EntryUnpackingPastItsDeclaredSizeIsDamagedAndTheRestIsRestored) {
    if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
    target = TinyDiskFolder() + QStringLiteral("Dokarium");
    ASSERT_TRUE(QDir().mkpath(target));
    const QString zip = output + QStringLiteral("bomba.zip");
    CraftedEntry bomb{QStringLiteral("DK_Files/bomba.bin"), kBombContent};
    bomb.declaredSize = 1000;
    MakeCraftedZip(
        zip, {bomb, {QStringLiteral("DK_Files/zwykly.txt"), "zwykła treść"}, {QStringLiteral("archiwum.dkf"), "baza"}});

    const ArchiveOutcome outcome = Extract(zip);

    EXPECT_EQ(outcome.status, Status::Incomplete);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].path, QStringLiteral("DK_Files/bomba.bin"));
    EXPECT_EQ(outcome.leftOut[0].cause.reason, FailureReason::DamagedEntry);
    EXPECT_EQ(EverythingUnder(target), (QStringList{QStringLiteral("DK_Files"), QStringLiteral("DK_Files/zwykly.txt"),
                                                    QStringLiteral("archiwum.dkf")}));
}

}  // namespace
