/*
 * Tests the backup-and-restore dialog through its real window. A backup packs the archive database
 * and its attachment folder into a ZIP file, and a restore unpacks one into a "Dokarium" folder
 * under the chosen folder. The fixture seeds three documents and their attachments, and points the
 * remembered backup folder at an empty "kopie" folder. Run sets the dialog's mode and then shows
 * it modally, with a scripted handler that clicks its buttons; WaitUntilIdle then polls Busy until
 * the background work has ended. Failures must be reported by exact message and must leave nothing
 * behind, and some tests run only on a special mount (failing or tiny disk).
 */
#include "windows/form_backup.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "platform/file_name_bytes.h"
#include "platform/folder_tree.h"
#include "support/failing_disk.h"
#include "support/file_mode_rights.h"
#include "support/gui/archive_program_fixture.h"
#include "support/gui/window_keys.h"
#include "support/private_home.h"
#include "support/private_mounts.h"
#include "support/sqlite_file.h"
#include "support/tiny_disk.h"
#include "support/zip_test_tools.h"
#include "windows/controls/labelled_edit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Form = TFormBackup;

// Compared whole against Scripted->Messages(), so any change to the dialog's wording must be made
// here too.
const QString kCreated = QStringLiteral("Kopia została utworzona.");
const QString kStopped = QStringLiteral("Operacja została przerwana przez użytkownika!");

// Shares one dialog instance, FormBackup, between all tests. gBackupFolder is global state that
// each SetUp resets and that the dialog itself clears or replaces.
class FormBackupTest : public ArchiveProgramFixture {
protected:
    // Runs the base setup first, because DatabasePath and FilesFolder come from it;
    // ASSERT_NO_FATAL_FAILURE stops this setup if that fails.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        // The dialog backs up whatever database the model names, so it is pointed at the fixture's
        // file before any test opens the window.
        gModelInstance.DatabasePath = DatabasePath;
        ExecuteInFile(DatabasePath,
                      "insert into DOK_ITEMS (ID, Nazwa, DOKUMENTY) values "
                      "('{A}', 'Umowa najmu', '#DOK#'), ('{B}', 'Polisa OC', ''), ('{C}', 'Faktura za prąd', '');");
        // The three attachments differ in size and content: 3 MiB (3145728 bytes) and 300000 bytes
        // from RandomBytes, plus 100000 bytes of text. Later tests take 32-byte samples at offset
        // 1500000 of {A}.jpg and offset 150000 of {B}.pdf, and both offsets fall inside these
        // sizes.
        ASSERT_TRUE(WriteFileBytes(FilesFolder + QStringLiteral("{A}.jpg"), RandomBytes(3 * 1024 * 1024, 5)));
        ASSERT_TRUE(WriteFileBytes(FilesFolder + QStringLiteral("{B}.pdf"), RandomBytes(300000, 6)));
        ASSERT_TRUE(WriteFileBytes(FilesFolder + QStringLiteral("{C}.txt"), PolishText(100000)));
        // Root is the fixture's temporary root; "kopie" receives backups and "odtworzone" is the
        // folder that restores go into.
        Folders = Root.path() + QStringLiteral("/foldery/");
        ASSERT_TRUE(QDir().mkpath(Folders + QStringLiteral("kopie")));
        ASSERT_TRUE(QDir().mkpath(Folders + QStringLiteral("odtworzone")));
        // The trailing slash matters: tests compare AdvEditFolder and the proposed ZIP path with
        // this exact string.
        gBackupFolder = Folders + QStringLiteral("kopie/");
    }

    // Names that are not UTF-8 too (QTemporaryDir's removal leaves them).
    void TearDown() override {
        // The base teardown runs first and the tree is removed after it, so anything the fixture's
        // own cleanup left is deleted by RemoveFolderTree.
        ArchiveProgramFixture::TearDown();
        RemoveFolderTree(Root.path());
    }

    // Shows the dialog in a mode and lets the handler act on it.
    int Run(bool backup, std::function<void(Form&)> handler) {
        // true opens the backup tab and false the restore tab; the mode must be set before
        // RunModal, because the window decides what to show and propose when it opens.
        FormBackup->SetMode(backup);
        // The handler is registered before the dialog is shown, so it runs inside the modal loop;
        // Run returns the dialog's modal result, which one test compares with kModalClose.
        Scripted->OnModal<Form>(std::move(handler));
        return ui().RunModal(FormBackup);
    }

    // Lets the running work end and its end be handled.
    static void WaitUntilIdle(Form& form) {
        // Waits at most 120000 ms (two minutes) for Busy to drop. Busy is read on this thread
        // while qWaitFor keeps processing events, so the end-of-work report can be delivered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Busy; }, 120000));
    }

    // Runs a backup in the dialog and returns the ZIP file's path.
    QString MakeBackup() {
        QString zip;
        Run(true, [&](Form& form) {
            // The proposed ZIP path is read before the click, because it is the only place the
            // test learns the file's name.
            zip = form.AdvEditPlik->text();
            form.ButtonTworzKopie->click();
            WaitUntilIdle(form);
        });
        return zip;
    }

    // Restores the archive into the folder through the dialog.
    void Restore(const QString& zip, const QString& folder) {
        Run(false, [&](Form& form) {
            // The restore takes both paths straight from the fields; Button1 starts it, and the
            // validation messages come from that click.
            form.AdvEditKopia->setText(zip);
            form.AdvEditFolderOdt->setText(folder);
            form.Button1->click();
            WaitUntilIdle(form);
        });
    }

    // The target here is the created folder, for example Folders + "odtworzone/Dokarium", not the
    // folder that was chosen.
    QString RestoredMessage(const QString& target) const {
        return QStringLiteral("Dane zostały odtworzone do folderu:\n\n") + target +
               QStringLiteral("\n\nZ menu Plik wybierz funkcję Zmień bazę danych.");
    }

    QString Folders;  // "kopie/" for backups, "odtworzone/" to restore into
};

// The proposed name: folder + prefix + the time of opening or choosing.
void ExpectProposedName(const QString& path, const QString& folder, const QString& prefix, const QDateTime& before) {
    // The folder and prefix are escaped so that characters such as "." or "{" match literally.
    // They are followed by a timestamp: four-digit year, month and day, a space, then hours,
    // minutes and seconds, all joined with hyphens, and ".zip".
    const QRegularExpression form(QRegularExpression::escape(folder + prefix) +
                                  QStringLiteral("(\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d)\\.zip"));
    const QRegularExpressionMatch match = form.match(path);
    ASSERT_TRUE(match.hasMatch()) << path.toStdString();
    const QDateTime when = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    // The name holds whole seconds while before keeps milliseconds. If before is 10:00:00.700, a
    // name stamped 10:00:00 is earlier than before, so one second of slack is allowed.
    EXPECT_GE(when, before.addSecs(-1));
    EXPECT_LE(when, QDateTime::currentDateTime());
}

// Covers the remembered folder: only the backup tab shows, the folder field holds gBackupFolder
// unchanged, the name uses the lower-case "dokarium_kopia_" prefix, and Stop stays hidden until
// work starts.
TEST_F(FormBackupTest, RememberedFolderIsProposedWithTheLowerCaseName) {
    const QDateTime before = QDateTime::currentDateTime();
    Run(true, [&](Form& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Kopia danych"));
        EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabSheetKopia)));
        EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabSheetOdtwarzanie)));
        EXPECT_EQ(form.AdvEditFolder->text(), gBackupFolder);
        ExpectProposedName(form.AdvEditPlik->text(), gBackupFolder, QStringLiteral("dokarium_kopia_"), before);
        EXPECT_TRUE(form.ButtonTworzKopie->isEnabled());
        EXPECT_FALSE(form.ButtonStop->isVisible());
    });
}

// gBackupFolder is reset on each pass, because the previous pass cleared it. Opening in either
// mode must forget a folder that no longer exists and leave the backup button disabled.
TEST_F(FormBackupTest, DeletedRememberedFolderIsForgottenInEitherMode) {
    for (bool backup : {true, false}) {
        gBackupFolder = Folders + QStringLiteral("usuniety/");
        Run(backup, [](Form& form) { EXPECT_FALSE(form.ButtonTworzKopie->isEnabled()); });
        EXPECT_TRUE(gBackupFolder.isEmpty());
    }
}

// With no remembered folder, the backup button starts disabled. The scripted folder answer has no
// trailing slash; the dialog adds one, proposes a name with the "dokarium_Kopia_" prefix and
// remembers the folder.
TEST_F(FormBackupTest, ChosenFolderGivesTheCatalogueNameAndIsRemembered) {
    gBackupFolder.clear();
    const QString chosen = Folders + QStringLiteral("odtworzone");
    Scripted->files.push_back({chosen});
    const QDateTime before = QDateTime::currentDateTime();
    Run(true, [&](Form& form) {
        EXPECT_FALSE(form.ButtonTworzKopie->isEnabled());
        form.SpeedButton1->click();
        EXPECT_EQ(form.AdvEditFolder->text(), chosen + QLatin1Char('/'));
        ExpectProposedName(form.AdvEditPlik->text(), chosen + QLatin1Char('/'), QStringLiteral("dokarium_Kopia_"),
                           before);
        EXPECT_TRUE(form.ButtonTworzKopie->isEnabled());
    });
    // Exactly two things are shown during the run; only the second is checked, and it must be the
    // folder picker with its title.
    ASSERT_EQ(Scripted->shown.size(), 2u);
    EXPECT_EQ(Scripted->shown[1].kind, QStringLiteral("folder"));
    EXPECT_EQ(Scripted->shown[1].text.toStdString(), "Wybierz folder na kopię bazy danych");
    EXPECT_EQ(gBackupFolder, chosen + QLatin1Char('/'));
}

// Each button is given an empty answer, so its file or folder dialog is cancelled but still
// recorded. Backup mode has one such button and restore mode two, and every recorded dialog must
// have the form as its parent.
TEST_F(FormBackupTest, ItsFileAndFolderDialogsBelongToTheWindow) {
    for (const bool backup : {true, false}) {
        Scripted->fileDialogs.clear();
        Run(backup, [&](Form& form) {
            for (QToolButton* button : backup ? std::vector<QToolButton*>{form.SpeedButton1}
                                              : std::vector<QToolButton*>{form.SpeedButton2, form.SpeedButton3}) {
                Scripted->files.push_back({});
                button->click();
            }
            ASSERT_EQ(Scripted->fileDialogs.size(), backup ? 1u : 2u);
            for (const FileDialogOptions& dialog : Scripted->fileDialogs) EXPECT_EQ(dialog.parent, &form);
        });
    }
}

// Digests are taken before the backup, keyed by path relative to Root; after the restore, each
// restored file is looked up by the same relative name.
TEST_F(FormBackupTest, BackupAndRestoreGiveBackEveryFileAndTheSameRows) {
    const std::map<QString, QByteArray> original = FolderDigests(Root.path());
    const QList<QVariantList> rows = Query(QStringLiteral("select ID, Nazwa from DOK_ITEMS order by ID"));

    QString zip;
    Run(true, [&](Form& form) {
        zip = form.AdvEditPlik->text();
        form.ButtonTworzKopie->click();
        // Checked right after the click: the work runs in the background, so Busy is set, the
        // database connection is closed and Stop is visible before any waiting.
        EXPECT_TRUE(form.Busy);
        EXPECT_FALSE(BazaDM->ADOConnection.IsOpen());  // closed while the file is copied
        EXPECT_TRUE(form.ButtonStop->isVisible());
        WaitUntilIdle(form);
        EXPECT_EQ(form.ProgressBar1->value(), 100);
        EXPECT_FALSE(form.ButtonStop->isVisible());
        EXPECT_TRUE(form.ButtonTworzKopie->isEnabled());
    });
    EXPECT_EQ(Scripted->Messages(), QStringList{kCreated});
    EXPECT_TRUE(BazaDM->ADOConnection.IsOpen());
    // The ZIP holds the database at its top level and the attachments under "DK_Files/", which is
    // the layout the restore rebuilds under "Dokarium".
    EXPECT_EQ(ZipEntryNames(zip), (QStringList{QStringLiteral("DK_Files/{A}.jpg"), QStringLiteral("DK_Files/{B}.pdf"),
                                               QStringLiteral("DK_Files/{C}.txt"), QStringLiteral("archiwum.dkf")}));

    const QString target = Folders + QStringLiteral("odtworzone/Dokarium");
    Restore(zip, Folders + QStringLiteral("odtworzone"));
    EXPECT_EQ(Scripted->Messages().last(), RestoredMessage(target));

    // original.at throws std::out_of_range for a restored name that was never in the source, so an
    // extra file also fails the test. The size check below then catches any missing file.
    for (const auto& [name, digest] : FolderDigests(target)) EXPECT_EQ(digest, original.at(name)) << name.toStdString();
    EXPECT_EQ(FolderDigests(target).size(), 4u);
    EXPECT_EQ(QueryFile(target + QStringLiteral("/archiwum.dkf"),
                        QStringLiteral("select ID, Nazwa from DOK_ITEMS order by ID")),
              rows);
    // Restored files get mode 0600 and folders 0700, whatever modes the source files had.
    EXPECT_EQ(FileMode(target + QStringLiteral("/DK_Files/{A}.jpg")), 0600);
    EXPECT_EQ(FileMode(target + QStringLiteral("/DK_Files")), 0700);
}

TEST_F(FormBackupTest, AttachmentsThatCannotBeReadAreLeftOutOfAKeptBackupAndNamed) {
    const QByteArray files = QFile::encodeName(FilesFolder);
    // The link points at "{D}.jpg", which does not exist, so "{E}.jpg" cannot be read. Mode 0
    // makes "{B}.pdf" unreadable as well.
    ASSERT_EQ(::symlink("{D}.jpg", files + "{E}.jpg"), 0);  // its file was deleted
    ASSERT_EQ(::chmod(files + "{B}.pdf", 0), 0);
    QString zip;
    {
        // In force only for the backup, and released before the assertions below.
        const FileModesBindRoot asAnyUser;
        zip = MakeBackup();
    }

    // The backup is kept but called incomplete, and each skipped file is listed with its reason,
    // in the order shown.
    EXPECT_EQ(Scripted->Messages(),
              QStringList{QStringLiteral("Kopia została utworzona, ale jest niepełna.\n\n"
                                         "Nie ma w niej plików, których nie udało się odczytać:\n"
                                         "DK_Files/{B}.pdf (brak uprawnień)\n"
                                         "DK_Files/{E}.jpg (plik, do którego prowadzi dowiązanie, nie istnieje)")});
    EXPECT_TRUE(BazaDM->ADOConnection.IsOpen());
    // unzip -tq checks every entry's data and exits with 0 only if all of them pass, so leaving
    // files out must still produce a sound ZIP.
    const ToolRun test = RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    EXPECT_EQ(ZipEntryNames(zip), (QStringList{QStringLiteral("DK_Files/{A}.jpg"), QStringLiteral("DK_Files/{C}.txt"),
                                               QStringLiteral("archiwum.dkf")}));
}

// Copied from an older system: a name in CP1250 ("ąć"), no UTF-8.
const QByteArray kCp1250Name = "Umowa_\xb9\xe6.pdf";

TEST_F(FormBackupTest, NameThatIsNotUtf8IsBackedUpAndRestoredAndALinkToAFolderIsNamed) {
    // The entry path is built from the raw bytes through FileNameFromBytes, the same way the
    // backup names the entry, so the restored file can be found by that name.
    const QString raw = QStringLiteral("DK_Files/") + FileNameFromBytes(kCp1250Name);
    ASSERT_TRUE(WriteFileBytes(FilesFolder + FileNameFromBytes(kCp1250Name), RandomBytes(50000, 8)));
    ASSERT_TRUE(QDir().mkpath(Root.path() + QStringLiteral("/skany")));
    // A link to a folder inside DK_Files is refused with "to jest folder, a nie plik" and left out
    // of the backup, while the non-UTF-8 file still goes in.
    ASSERT_EQ(::symlink(QFile::encodeName(Root.path() + QStringLiteral("/skany")).constData(),
                        QFile::encodeName(FilesFolder + QStringLiteral("Skany")).constData()),
              0);

    const QString zip = MakeBackup();

    EXPECT_EQ(Scripted->Messages(), QStringList{QStringLiteral("Kopia została utworzona, ale jest niepełna.\n\n"
                                                               "Nie ma w niej plików, których nie udało się odczytać:\n"
                                                               "DK_Files/Skany (to jest folder, a nie plik)")});
    const QString target = Folders + QStringLiteral("odtworzone/Dokarium");
    Restore(zip, Folders + QStringLiteral("odtworzone"));
    EXPECT_EQ(Scripted->Messages().last(), RestoredMessage(target));
    // Comparing SHA-256 digests shows the file came back under the same byte name with the same
    // content.
    EXPECT_EQ(Sha256OfFile(target + QLatin1Char('/') + raw),
              Sha256OfFile(FilesFolder + FileNameFromBytes(kCp1250Name)));
}

TEST_F(FormBackupTest, NameThatIsNotUtf8IsShownReadablyWhenItsFileIsNotRestored) {
    ASSERT_TRUE(WriteFileBytes(FilesFolder + FileNameFromBytes(kCp1250Name), RandomBytes(50000, 8)));
    const QString zip = MakeBackup();
    // Corrupts only this entry's data, so the restore reaches the point where it reports the file
    // by name.
    DamageEntryData(zip, QStringLiteral("DK_Files/") + FileNameFromBytes(kCp1250Name));

    Restore(zip, Folders + QStringLiteral("odtworzone"));

    // Each byte of the name that is not valid UTF-8 appears as U+FFFD in the message, so the name
    // stays readable.
    EXPECT_TRUE(Scripted->Messages().last().contains(
        QStringLiteral("\nDK_Files/Umowa_\uFFFD\uFFFD.pdf (plik w archiwum jest uszkodzony)\n")))
        << Scripted->Messages().last().toStdString();
}

TEST_F(FormBackupTest, RestoreThatFailsLeavesNothingNotEvenNamesThatAreNotUtf8) {
    // Without private mounts, the test starts itself again under a failing disk and returns here.
    if (!InPrivateMounts()) return RunThisTestWithFailingDisk();
    ASSERT_TRUE(WriteFileBytes(FilesFolder + FileNameFromBytes(kCp1250Name), RandomBytes(50000, 8)));
    // A database larger than the archive's last 64 KiB, which are read
    // before anything is restored.
    ExecuteInFile(DatabasePath, "create table zapas (dane blob); insert into zapas values (randomblob(300000));");
    const QString zip = MakeBackup();
    // The database is restored last: everything else is in place when its
    // read fails.
    const qsizetype database = ReadFileBytes(zip).indexOf("archiwum.dkf");  // in its local header, before its data
    ASSERT_GT(database, 0);
    // Reads of 1 byte at that offset fail on the mounted copy. If the mount cannot be made, the
    // test is skipped with the reason.
    FailingDisk disk(zip, database + 100, 1);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNotMounted().toStdString();
    const QString folder = Folders + QStringLiteral("odtworzone");

    Restore(disk.FilePath(), folder);

    EXPECT_TRUE(Scripted->Messages().last().startsWith(QStringLiteral("Nie udało się odtworzyć danych z kopii!")))
        << Scripted->Messages().last().toStdString();
    // Everything written before the failure, including the non-UTF-8 name, must be removed; the
    // chosen folder ends up empty.
    EXPECT_TRUE(EverythingUnder(folder).isEmpty()) << EverythingUnder(folder).join(QLatin1Char(' ')).toStdString();
}

// Stop is clicked straight after the start. StopRequested stays set until the work sees it and
// ends, and is then cleared; the only message is the stop notice.
TEST_F(FormBackupTest, StopEndsTheBackupWithoutAZipAndWithTheDatabaseBack) {
    Run(true, [&](Form& form) {
        form.ButtonTworzKopie->click();
        form.ButtonStop->click();
        EXPECT_TRUE(form.StopRequested);
        WaitUntilIdle(form);
        EXPECT_FALSE(form.StopRequested);
        EXPECT_FALSE(form.ButtonStop->isVisible());
        EXPECT_TRUE(form.ButtonTworzKopie->isEnabled());
    });
    EXPECT_EQ(Scripted->Messages(), QStringList{kStopped});
    EXPECT_TRUE(BazaDM->ADOConnection.IsOpen());
    // No partial ZIP may stay in the backup folder after a stop.
    EXPECT_TRUE(EverythingUnder(gBackupFolder).isEmpty());
}

TEST_F(FormBackupTest, FailingTargetIsReportedAndTheDatabaseComesBack) {
    Run(true, [&](Form& form) {
        // The folder is removed while the dialog is open, after it was proposed, so the failure
        // comes from the work itself and not from the dialog's checks when it opens.
        ASSERT_TRUE(QDir(gBackupFolder).removeRecursively());  // gone after it was chosen
        form.ButtonTworzKopie->click();
        WaitUntilIdle(form);
    });
    ASSERT_EQ(Scripted->Messages().size(), 1);
    const QString message = Scripted->Messages().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie udało się utworzyć kopii!\n\n"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("plik lub folder nie istnieje"))) << message.toStdString();
    EXPECT_TRUE(BazaDM->ADOConnection.IsOpen());
}

// Closing is tried four ways while the backup runs: a direct call to the handler, a click, Escape
// and close(). None may hide the window. Once idle, Escape closes it with kModalClose.
TEST_F(FormBackupTest, ZamknijAndEscapeDoNothingWhileBusy) {
    const int result = Run(true, [&](Form& form) {
        form.ButtonTworzKopie->click();
        form.Button2Click();
        form.Button2->click();
        QTest::keyClick(&form, Qt::Key_Escape);
        form.close();  // the close box
        EXPECT_TRUE(form.isVisible());
        WaitUntilIdle(form);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(result, kModalClose);
    EXPECT_EQ(Scripted->Messages(), QStringList{kCreated});
}

// What closing the program in the middle of a backup must leave: the work
// stopped, the database connected, no partial archive, nothing asked.
void ExpectSafelyStopped(const QString& folder) {
    // Either nothing was written, or the backup finished before the stop: at most one entry, and
    // it must pass unzip -t.
    EXPECT_TRUE(BazaDM->ADOConnection.IsOpen());
    const QStringList left = EverythingUnder(folder);
    ASSERT_LE(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
    if (!left.isEmpty()) {  // finished before the stop was seen: a whole archive
        // EverythingUnder gives paths relative to the folder, so the folder is put back in front.
        const ToolRun test = RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), folder + left.first()});
        EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    }
}

TEST_F(FormBackupTest, ProgramClosingDuringABackupStopsItSafely) {
    // The dialog is never shown here; the click starts the work on the hidden form, as it would be
    // when the program ends.
    FormBackup->SetMode(true);
    FormBackup->ButtonTworzKopie->click();
    ASSERT_TRUE(FormBackup->Busy);

    // AbortWork must end the work before it returns: Busy is false straight away, and no message
    // is shown.
    FormBackup->AbortWork();  // what the application's end runs

    EXPECT_FALSE(FormBackup->Busy);
    ExpectSafelyStopped(gBackupFolder);
    EXPECT_TRUE(Scripted->Messages().isEmpty());
}

TEST_F(FormBackupTest, WindowDestroyedDuringABackupStopsItSafely) {
    FormBackup->SetMode(true);
    FormBackup->ButtonTworzKopie->click();
    ASSERT_TRUE(FormBackup->Busy);

    // The pointer is cleared after delete, so the fixture's teardown does not touch the deleted
    // dialog again.
    delete FormBackup;
    FormBackup = nullptr;
    // Delivers any queued report from the stopped work; the test fails if that report reaches the
    // destroyed dialog.
    QCoreApplication::processEvents();  // a late report of the work must find nothing to call

    ExpectSafelyStopped(gBackupFolder);
}

// The checks run in order: a missing ZIP is reported first, then a folder that does not exist,
// then an empty folder path, each with its own message.
TEST_F(FormBackupTest, RestoreChecksTheChoicesInOrder) {
    const QString zip = MakeBackup();
    Scripted->shown.clear();
    const QString folder = Folders + QStringLiteral("odtworzone");
    Restore(Folders + QStringLiteral("brak.zip"), folder);
    Restore(zip, Folders + QStringLiteral("brak"));
    Restore(zip, QString());
    EXPECT_EQ(Scripted->Messages(), (QStringList{QStringLiteral("Wskaż plik z kopią bazy danych!"),
                                                 QStringLiteral("Wskaż poprawny folder na odtworzone dane!"),
                                                 QStringLiteral("Wskaż poprawny folder na odtworzone dane!")}));

    // An existing "Dokarium" is refused, and its contents are left exactly as they were.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Dokarium")));
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/Dokarium/moje.txt"), "moje"));
    Restore(zip, folder);
    EXPECT_EQ(Scripted->Messages().last(),
              QStringLiteral("Folder o nazwie Dokarium jest już w tym folderze\n[") + folder +
                  QStringLiteral("]\n\nUsuń go lub wskaż inny folder gdzie mają być odtworzone dane!"));
    EXPECT_EQ(EverythingUnder(folder), (QStringList{QStringLiteral("Dokarium"), QStringLiteral("Dokarium/moje.txt")}));
}

TEST_F(FormBackupTest, DamagedAttachmentIsLeftOutAndNamedAndEverySoundFileIsRestored) {
    const std::map<QString, QByteArray> original = FolderDigests(Root.path());
    const QString zip = MakeBackup();
    QByteArray bytes = ReadFileBytes(zip);
    // A 32-byte sample from the middle of {B}.pdf is looked up in the ZIP; the ASSERT requires
    // those bytes to appear there verbatim.
    const qsizetype at = bytes.indexOf(ReadFileBytes(FilesFolder + QStringLiteral("{B}.pdf")).mid(150000, 32));
    ASSERT_GE(at, 0);
    // Flips the lowest bit of one byte inside the sample, which damages only the data of {B}.pdf
    // and not the ZIP's headers.
    bytes[at + 3] = static_cast<char>(bytes[at + 3] ^ 0x01);
    ASSERT_TRUE(WriteFileBytes(zip, bytes));
    const QString target = Folders + QStringLiteral("odtworzone/Dokarium");

    Restore(zip, Folders + QStringLiteral("odtworzone"));

    EXPECT_EQ(Scripted->Messages().last(), QStringLiteral("Dane zostały odtworzone tylko częściowo do folderu:\n\n") +
                                               target +
                                               QStringLiteral("\n\nNie udało się odtworzyć plików:\n"
                                                              "DK_Files/{B}.pdf (plik w archiwum jest uszkodzony)\n\n"
                                                              "Z menu Plik wybierz funkcję Zmień bazę danych."));
    const std::map<QString, QByteArray> restored = FolderDigests(target);
    // Three of the four files come back: the damaged one is left out, and every other file matches
    // its original digest.
    EXPECT_EQ(restored.size(), 3u);
    EXPECT_EQ(restored.count(QStringLiteral("DK_Files/{B}.pdf")), 0u);
    for (const auto& [name, digest] : restored) EXPECT_EQ(digest, original.at(name)) << name.toStdString();
}

// A damaged database does not undo the restore: the attachments stay, the database file is absent,
// and the message ends by saying the database could not be restored.
TEST_F(FormBackupTest, DamagedDatabaseIsNamedAndTheRestoreSaysItCouldNotBeRestored) {
    const QString zip = MakeBackup();
    DamageEntryData(zip, QStringLiteral("archiwum.dkf"));
    const QString target = Folders + QStringLiteral("odtworzone/Dokarium");

    Restore(zip, Folders + QStringLiteral("odtworzone"));

    EXPECT_EQ(Scripted->Messages().last(), QStringLiteral("Dane zostały odtworzone tylko częściowo do folderu:\n\n") +
                                               target +
                                               QStringLiteral("\n\nNie udało się odtworzyć plików:\n"
                                                              "archiwum.dkf (plik w archiwum jest uszkodzony)\n\n"
                                                              "Nie udało się odtworzyć bazy danych."));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/archiwum.dkf")));
    EXPECT_EQ(FolderDigests(target).size(), 3u);
}

TEST_F(FormBackupTest, ArchiveThatCannotBeReadIsReportedWithItsReasonAndLeavesNothing) {
    if (!InPrivateMounts()) return RunThisTestWithFailingDisk();
    const QString zip = MakeBackup();
    // The sample at offset 1500000 lies inside the 3 MiB {A}.jpg, so the failing read begins in
    // that entry's data.
    const qsizetype at =
        ReadFileBytes(zip).indexOf(ReadFileBytes(FilesFolder + QStringLiteral("{A}.jpg")).mid(1500000, 32));
    ASSERT_GE(at, 0);
    // 4096 bytes from that offset fail to read, and the message must give the ZIP's path and the
    // disk-error reason.
    FailingDisk disk(zip, at, 4096);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNotMounted().toStdString();
    const QString folder = Folders + QStringLiteral("odtworzone");

    Restore(disk.FilePath(), folder);

    EXPECT_EQ(Scripted->Messages().last(),
              QStringLiteral("Nie udało się odtworzyć danych z kopii!\n\nNie można odczytać pliku:\n") +
                  disk.FilePath() + QStringLiteral("\n(błąd odczytu lub zapisu na dysku)"));
    EXPECT_TRUE(EverythingUnder(folder).isEmpty());
}

TEST_F(FormBackupTest, ArchiveLargerThanTheFreeRoomIsRefusedWithTheSizesAndLeavesNothing) {
    // Needs a small disk; otherwise the test starts itself again on one and returns.
    if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
    const QString zip = Folders + QStringLiteral("bomba.zip");
    // 8388608 zero bytes (8 MiB) take little room in the ZIP. The declared size is shown with a
    // decimal comma as "8,0 MB", so 1 MB here is 1048576 bytes.
    MakeCraftedZip(zip, {{QStringLiteral("DK_Files/bomba.bin"), QByteArray(8 * 1024 * 1024, '\0')},
                         {QStringLiteral("archiwum.dkf"), "baza"}});

    Restore(zip, TinyDiskFolder());

    const QString message = Scripted->Messages().last();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie udało się odtworzyć danych z kopii!\n\n"
                                                  "Na dysku jest za mało miejsca na odtworzone dane:\n") +
                                   TinyDiskFolder() + QStringLiteral("Dokarium\nPotrzeba 8,0 MB, a wolne jest ")))
        << message.toStdString();
    EXPECT_TRUE(EverythingUnder(TinyDiskFolder()).isEmpty());
}

TEST_F(FormBackupTest, ArchiveDeclaringSizesPast2To64IsRefusedWithTheLargestSize) {
    const QString zip = Folders + QStringLiteral("zip64.zip");
    std::vector<CraftedEntry> entries = {{QStringLiteral("DK_Files/a.bin"), "a"},
                                         {QStringLiteral("DK_Files/b.bin"), "b"},
                                         {QStringLiteral("archiwum.dkf"), "baza"}};
    // Each of the two entries declares 2^63 bytes, so together they reach 2^64, one past the
    // largest 64-bit value. The message gives 8,0 EB, which is 2^63 bytes in 1024-based units, the
    // largest single size.
    entries[0].declaredSize = entries[1].declaredSize = quint64(1) << 63;
    MakeCraftedZip(zip, entries);
    const QString folder = Folders + QStringLiteral("odtworzone");

    Restore(zip, folder);

    const QString message = Scripted->Messages().last();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie udało się odtworzyć danych z kopii!\n\n"
                                                  "Na dysku jest za mało miejsca na odtworzone dane:\n") +
                                   folder + QStringLiteral("/Dokarium\nPotrzeba 8,0 EB, a wolne jest ")))
        << message.toStdString();
    EXPECT_TRUE(EverythingUnder(folder).isEmpty());
}

TEST_F(FormBackupTest, ArchiveReachingOutsideItsFolderIsRefusedNamingTheEntry) {
    const QString zip = Folders + QStringLiteral("obca.zip");
    // An entry whose path climbs out of the restore folder must be named in the refusal, and
    // nothing may be written, neither in the target nor as "x" in Folders.
    MakeCraftedZip(zip, {{QStringLiteral("archiwum.dkf"), "baza"}, {QStringLiteral("DK_Files/../../x"), "ucieczka"}});
    const QString folder = Folders + QStringLiteral("odtworzone");

    Restore(zip, folder);

    const QString message = Scripted->Messages().last();
    EXPECT_TRUE(message.contains(QStringLiteral("DK_Files/../../x"))) << message.toStdString();
    EXPECT_TRUE(EverythingUnder(folder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Folders + QStringLiteral("x")));
}

// The folder and file fields only show what the buttons chose: Tab passes
// over them (a click still focuses them to select the text), and the focus
// starts on the first control Tab reaches.
TEST_F(FormBackupTest, FocusStartsOnTheShownTabsFirstControlAndTabPassesOverTheFieldsThatOnlyShowAPath) {
    Run(true, [](Form& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Backup mode starts on SpeedButton1. TabCycle lists the controls passed before the focus
        // comes back, so the cycle is SpeedButton1, ButtonTworzKopie, Button2, and Shift+Tab gives
        // them in reverse.
        EXPECT_EQ(QApplication::focusWidget(), form.SpeedButton1);
        EXPECT_EQ(NamesOf(TabCycle(&form)), QStringList({"ButtonTworzKopie", "Button2"}));
        EXPECT_EQ(NamesOf(TabCycle(&form, true)), QStringList({"Button2", "ButtonTworzKopie"}));
        // A mouse click still focuses the path field, and Tab from there moves on to
        // ButtonTworzKopie.
        QTest::mouseClick(form.AdvEditPlik, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), form.AdvEditPlik);
        PressKeyInWindow(&form, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.ButtonTworzKopie);
    });
    Run(false, [](Form& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Restore mode starts on AdvEditKopia, and its Tab cycle is the four buttons shown.
        EXPECT_EQ(QApplication::focusWidget(), form.AdvEditKopia);
        EXPECT_EQ(NamesOf(TabCycle(&form)), QStringList({"SpeedButton3", "SpeedButton2", "Button1", "Button2"}));
    });
}

}  // namespace
