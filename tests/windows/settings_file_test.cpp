/*
 * Tests for LoadSaveSettingsFile, which loads the settings globals from the ini file at
 * gSettingsFile when passed true and saves them to it when passed false. Each test runs inside its
 * own PrivateHome, and SetUp derives the program paths from a "bin" folder in it, so every file
 * the tests touch lies under that home. The tests pin down several behaviours: the exact key
 * layout, the defaults for absent or malformed values, the line-break codes in the mail templates,
 * and that the password is never written. They also check that keys the save does not own are
 * kept, that save errors reach the scripted UI once, and that a save replaces the file in a single
 * step.
 */
#include "windows/settings_file.h"

#include "data/program_settings.h"
#include "platform/ini_file.h"
#include "support/full_filesystem.h"
#include "support/private_home.h"
#include "support/scripted_ui.h"
#include "windows/program_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before the paths are set means each test starts from the defaults, whatever
        // the previous test left in the globals.
        ResetProgramSettings();
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
    }
    // The globals are process-wide, so they are reset again here to keep one test's values out of
    // the next.
    void TearDown() override { ResetProgramSettings(); }

    // Forgets every value in memory, as a new run of the program would, and
    // loads the file again.
    void LoadInNewRun() {
        ResetProgramSettings();
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
        LoadSaveSettingsFile(true);
    }

    QByteArray Raw() const { return ReadFileBytes(gSettingsFile); }
    // An ASSERT inside a void helper returns only from the helper, so the calling test keeps
    // running after a failed write.
    void WriteRaw(const QByteArray& bytes) const { ASSERT_TRUE(WriteFileBytes(gSettingsFile, bytes)); }

    // Every path a test uses is built from this folder.
    PrivateHome Home;
};

TEST_F(SettingsFileTest, WithoutAFileEveryValueTakesItsDefault) {
    // These are set away from their defaults first, so the load is seen to overwrite them rather
    // than leave them as they were.
    gSmtpPort = 1;
    gCheckForUpdates = false;
    gMaximizeAtStart = false;
    gSmtpUseSsl = true;
    gSmtpSavePassword = true;
    LoadSaveSettingsFile(true);

    EXPECT_EQ(gDatabasePath, "");
    EXPECT_EQ(gBackupFolder, "");
    EXPECT_EQ(gPdfViewerPath, "");
    EXPECT_TRUE(gCheckForUpdates);
    EXPECT_TRUE(gMaximizeAtStart);
    EXPECT_EQ(gSmtpServer, "");
    EXPECT_EQ(gSmtpUser, "");
    EXPECT_EQ(gSmtpPassword, "");
    EXPECT_EQ(gSmtpPort, 587);
    EXPECT_EQ(gSmtpSenderName, "nazwa wysyłającego e-mail");
    EXPECT_EQ(gSmtpSenderAddress, "zwrotny adres e-mail");
    EXPECT_FALSE(gSmtpUseSsl);
    EXPECT_FALSE(gSmtpSavePassword);
    EXPECT_EQ(gSmtpCopyTo, "");
    EXPECT_EQ(gEmailSubject, "Informacja dotycząca dokumentu: {name}");
    EXPECT_EQ(gEmailBody,
              "Witam,\r\n\r\nW załączeniu przesyłam załączniki dotyczące dokumentu: {name}.\r\n\r\nPozdrawiam,\r\n"
              "(zmień domyślną treść stopki na formularzu Ustawienia programu)");
    EXPECT_FALSE(QFileInfo::exists(gSettingsFile));  // reading creates nothing
}

TEST_F(SettingsFileTest, SaveWritesEveryKeyInItsPlaceAndALoadReadsThemBack) {
    gDatabasePath = "/home/ala/Dokumenty/Dokarium/dokarium.dkf";
    gBackupFolder = "/media/kopie/";
    gPdfViewerPath = "/usr/bin/evince";
    gCheckForUpdates = false;
    gMaximizeAtStart = true;
    gSmtpServer = "smtp.example.org";
    gSmtpUser = "ala";
    gSmtpPassword = "sekret";
    gSmtpPort = 465;
    gSmtpSenderName = "Ala Żółkiewska";
    gSmtpSenderAddress = "ala@example.org";
    gSmtpUseSsl = true;
    gSmtpSavePassword = false;
    gSmtpCopyTo = "kopia@example.org";
    gEmailSubject = "Dokument {name}";
    gEmailBody = "Dzień dobry,\r\nw załączniku {name}.";
    LoadSaveSettingsFile(false);

    // The exact bytes fix the section order, the key order within each section and the blank line
    // between sections. SMTPPass is written empty although memory holds "sekret", because
    // gSmtpSavePassword is false. The body's "\r\n" is stored as "#rn#" so the template stays on
    // one line.
    EXPECT_EQ(Raw(),
              "[Ogolne]\n"
              "SprawdzNowaWersja=0\n"
              "MaxStart=1\n"
              "\n"
              "[Baza]\n"
              "Plik=/home/ala/Dokumenty/Dokarium/dokarium.dkf\n"
              "BackupFolder=/media/kopie/\n"
              "PDFEXE=/usr/bin/evince\n"
              "\n"
              "[Poczta]\n"
              "SMTPSerwer=smtp.example.org\n"
              "SMTPUser=ala\n"
              "SMTPPort=465\n"
              "gSMTPSSL=1\n"
              "gSMTPZapiszHaslo=0\n"
              "SMTPPass=\n"
              "SMTPOd=Ala Żółkiewska\n"
              "SMTPEmail=ala@example.org\n"
              "SMTPKopiaDo=kopia@example.org\n"
              "MailTemat=Dokument {name}\n"
              "MailTresc=Dzień dobry,#rn#w załączniku {name}.\n");
    // The owner alone may read or write the file.
    EXPECT_EQ(FileMode(gSettingsFile), 0600);
    // The values in memory stay as they were, the password included.
    EXPECT_EQ(gSmtpPassword, "sekret");
    EXPECT_EQ(gEmailBody, "Dzień dobry,\r\nw załączniku {name}.");

    LoadInNewRun();
    EXPECT_EQ(gDatabasePath, "/home/ala/Dokumenty/Dokarium/dokarium.dkf");
    EXPECT_EQ(gBackupFolder, "/media/kopie/");
    EXPECT_EQ(gPdfViewerPath, "/usr/bin/evince");
    EXPECT_FALSE(gCheckForUpdates);
    EXPECT_TRUE(gMaximizeAtStart);
    EXPECT_EQ(gSmtpServer, "smtp.example.org");
    EXPECT_EQ(gSmtpUser, "ala");
    EXPECT_EQ(gSmtpPassword, "");  // not to be saved: it served the last run only
    EXPECT_EQ(gSmtpPort, 465);
    EXPECT_EQ(gSmtpSenderName, "Ala Żółkiewska");
    EXPECT_EQ(gSmtpSenderAddress, "ala@example.org");
    EXPECT_TRUE(gSmtpUseSsl);
    EXPECT_FALSE(gSmtpSavePassword);
    EXPECT_EQ(gSmtpCopyTo, "kopia@example.org");
    EXPECT_EQ(gEmailSubject, "Dokument {name}");
    EXPECT_EQ(gEmailBody, "Dzień dobry,\r\nw załączniku {name}.");
}

TEST_F(SettingsFileTest, MailTemplatesKeepTheirLineBreaksOnOneLine) {
    struct Case {
        const char* text;
        const char* stored;
    };
    // Each kind of break has its own code: "\r\n" becomes "#rn#", a lone "\n" becomes "#n#" and a
    // lone "\r" becomes "#r#". In "a\n\r\nb\r" the first "\n" stands alone, the "\r\n" after it is
    // a pair and the final "\r" stands alone, giving "a#n##rn#b#r#".
    const Case cases[] = {
        {"Witam,\r\n\r\nPozdrawiam", "Witam,#rn##rn#Pozdrawiam"},
        {"jeden\ndwa", "jeden#n#dwa"},
        {"jeden\rdwa", "jeden#r#dwa"},
        {"a\n\r\nb\r", "a#n##rn#b#r#"},
        {"\r\r\n\n", "#r##rn##n#"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        gEmailBody = text;
        gEmailSubject = text;
        LoadSaveSettingsFile(false);
        // The file is read through IniFile, apart from the settings code, so the check is on what
        // is stored and not only on the round trip.
        const IniFile ini(gSettingsFile);
        EXPECT_EQ(ini.ReadString("Poczta", "MailTresc", "?"), c.stored);
        EXPECT_EQ(ini.ReadString("Poczta", "MailTemat", "?"), c.stored);
        LoadInNewRun();
        EXPECT_EQ(gEmailBody, text);
        EXPECT_EQ(gEmailSubject, text);
    }
}

TEST_F(SettingsFileTest, StoredCodesDecodeExactlyAndEmptyTemplatesTakeTheDefaults) {
    // Codes typed by the user come back as line breaks; other spellings stay.
    WriteRaw("[Poczta]\nMailTemat=#n#\nMailTresc=A#n#B #RN# C#rn\n");
    LoadSaveSettingsFile(true);
    EXPECT_EQ(gEmailSubject, "\n");  // a line break alone is not empty
    EXPECT_EQ(gEmailBody, "A\nB #RN# C#rn");

    // An empty template counts as absent and is replaced by the default.
    WriteRaw("[Poczta]\nMailTemat=\nMailTresc=\n");
    LoadSaveSettingsFile(true);
    EXPECT_EQ(gEmailSubject, DefaultEmailSubject());
    EXPECT_EQ(gEmailBody, DefaultEmailBody());
}

TEST_F(SettingsFileTest, MalformedValuesReadAsTheirDefaults) {
    // MaxStart defaults to true, so "2" reading as true cannot tell a rejected value from an
    // accepted one. The second block settles it: MaxStart=0 reads false, and gSMTPSSL=-1 reads
    // true although its default is false.
    WriteRaw("[Ogolne]\nSprawdzNowaWersja=nie\nMaxStart=2\n[Poczta]\nSMTPPort=abc\ngSMTPSSL=0\ngSMTPZapiszHaslo=\n");
    LoadSaveSettingsFile(true);
    EXPECT_TRUE(gCheckForUpdates);
    EXPECT_TRUE(gMaximizeAtStart);
    EXPECT_EQ(gSmtpPort, 587);
    EXPECT_FALSE(gSmtpUseSsl);
    EXPECT_FALSE(gSmtpSavePassword);

    WriteRaw("[Ogolne]\nMaxStart=0\n[Poczta]\nSMTPPort=25\ngSMTPSSL=-1\n");
    LoadSaveSettingsFile(true);
    EXPECT_FALSE(gMaximizeAtStart);
    EXPECT_EQ(gSmtpPort, 25);
    EXPECT_TRUE(gSmtpUseSsl);
}

TEST_F(SettingsFileTest, SavingLeavesTheUpdateCheckDayAndForeignKeysAlone) {
    // These keys are not among those the save writes. The save must merge into the existing file
    // and not recreate it from its own keys only.
    WriteRaw("[Aktualizacja]\nSprawdz=45000\n[Baza]\nInny=x\n");
    LoadSaveSettingsFile(false);
    const IniFile ini(gSettingsFile);
    EXPECT_EQ(ini.ReadInteger("Aktualizacja", "Sprawdz", 0), 45000);
    EXPECT_EQ(ini.ReadString("Baza", "Inny", ""), "x");
}

TEST_F(SettingsFileTest, AnUnwritableSettingsFolderIsReportedOnce) {
    // Messages go to the scripted UI instead of dialogs; TakeUi at the end removes it again.
    ScriptedUi& scripted = InstallScriptedUi();
    // The folder "brak" is never created, so opening the file for writing fails.
    gSettingsFile = Home.Path() + QStringLiteral("brak/dk.ini");
    gSmtpServer = "smtp.example.org";
    LoadSaveSettingsFile(false);  // no exception, nothing written
    EXPECT_FALSE(QFileInfo::exists(gSettingsFile));
    ASSERT_EQ(scripted.Messages().size(), 1);
    EXPECT_EQ(scripted.Messages()[0],
              "Nie można zapisać ustawień:\n\n" + gSettingsFile + " (plik lub folder nie istnieje)");
    // The failed save left no file, so this load brings back the default, an empty server.
    LoadSaveSettingsFile(true);
    EXPECT_EQ(gSmtpServer, "");
    TakeUi();
}

// Every file that replaced dk.ini in its folder while the action ran.
int ReplacementsOfTheFileDuring(const QString& file, const std::function<void()>& action) {
    // Non-blocking, so the read loop ends once the queue is drained instead of waiting for more
    // events.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // The folder is watched rather than the file, because a replacement by rename shows up as
    // IN_MOVED_TO in the folder. IN_CLOSE_WRITE catches direct writes as well.
    EXPECT_GE(inotify_add_watch(watch, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                                IN_MOVED_TO | IN_CLOSE_WRITE),
              0);
    action();
    int replacements = 0;
    // Aligned so that the reinterpret_cast to inotify_event below reads a properly aligned header.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t size = read(watch, buffer, sizeof buffer);
        // With IN_NONBLOCK, an empty queue makes read return -1, which ends the loop.
        if (size <= 0) break;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events for other names, such as a temporary file, are not counted. A save that
            // writes a temporary file and renames it therefore counts once.
            if (event->len > 0 && QFile::decodeName(event->name) == QFileInfo(file).fileName()) ++replacements;
            // Each record is a fixed header followed by event->len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    return replacements;
}

TEST_F(SettingsFileTest, OneSaveWritesTheFileOnce) {
    // A kill during a save then finds every old value or every new one,
    // never a mix.
    WriteRaw("[Ogolne]\nMaxStart=1\n");
    gSmtpServer = "smtp.example.org";
    // Two counts would mean the file was written twice in one save, for example truncated and then
    // refilled.
    EXPECT_EQ(ReplacementsOfTheFileDuring(gSettingsFile, [] { LoadSaveSettingsFile(false); }), 1);
    EXPECT_EQ(IniFile(gSettingsFile).ReadString("Poczta", "SMTPSerwer", ""), "smtp.example.org");
    // QDir::Hidden also lists dot files, so no temporary file of any kind may remain.
    EXPECT_EQ(QDir(gSettingsFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"dk.ini"});
}

TEST_F(SettingsFileTest, TemporaryFilesAnInterruptedSaveLeftAreRemovedAtTheStart) {
    WriteRaw("[Poczta]\nSMTPSerwer=smtp.example.org\n");
    // Of these five files, only the two whose suffix after "dk.ini." is six letters and digits are
    // expected to be gone. ".bak", the seven-digit suffix and the unrelated file must stay.
    for (const char* name : {"dk.ini.a1B2c3", "dk.ini.XyZ789", "dk.ini.bak", "dk.ini.1234567", "inne.txt"})
        ASSERT_TRUE(WriteFileBytes(gSettingsFolder + name, "x"));
    LoadInNewRun();
    EXPECT_EQ(gSmtpServer, "smtp.example.org");
    EXPECT_EQ(QDir(gSettingsFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"dk.ini", "dk.ini.1234567", "dk.ini.bak", "inne.txt"}));
}

TEST_F(SettingsFileTest, ASaveOnAFullDiskIsReportedOnceAndKeepsTheOldFile) {
    ScriptedUi& scripted = InstallScriptedUi();
    FullFilesystem disk;
    gSettingsFile = disk.Path() + QStringLiteral("dk.ini");
    const QByteArray old = "[Ogolne]\nMaxStart=1\n[Poczta]\nSMTPSerwer=stary.example.org\n";
    ASSERT_TRUE(WriteFileBytes(gSettingsFile, old));
    gSmtpServer = "nowy.example.org";
    disk.Fill();
    LoadSaveSettingsFile(false);
    // The space is released before the checks so that reading back the file cannot be affected by
    // the full disk.
    disk.Release();

    EXPECT_EQ(ReadFileBytes(gSettingsFile), old);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files), QStringList{"dk.ini"});  // no temporary file left
    ASSERT_EQ(scripted.Messages().size(), 1);
    // A real full disk, or the injected failure where no disk can be mounted.
    const QString reason = disk.Mounted() ? "brak miejsca na dysku" : "plik jest za duży";
    EXPECT_EQ(scripted.Messages()[0], "Nie można zapisać ustawień:\n\n" + gSettingsFile + " (" + reason + ")");
    TakeUi();
}

}  // namespace
