/*
 * Drives the main window's tool commands (scanning, the two PDF exports, dictionaries, mail,
 * backup, settings, the about box and help) against a fresh archive holding the two documents of
 * kRows. Each test queues a script for every modal window before running the command that shows
 * it, then checks the database rows, the files folder, the list, the messages shown and the calls
 * that reach the opener. Opener calls are awaited with WaitForCalls because the opener runs
 * detached. A parameterised suite runs one photo case through both PDF commands. RefusedScanTest
 * needs a read-only disk and re-runs itself on a tiny disk when not root.
 */
#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "data/document.h"
#include "data/program_settings.h"
#include "main_form_fixture.h"
#include "support/full_filesystem.h"
#include "support/pdf_reading.h"
#include "support/stand_in_opener.h"
#include "support/test_images.h"
#include "support/tiny_disk.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_backup.h"
#include "windows/form_o_programie.h"
#include "windows/form_send_mail.h"
#include "windows/form_skanuj.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/scan_acquire_dialog.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// One document whose name holds characters a file name cannot, with two
// photos, and one plain document.
const QString kRows = QStringLiteral(
    "INSERT INTO DOK_ITEMS (ID, Nazwa, Data, Priorytet, Kat1, Ulubione, WAZNOSC_TYP, DOKUMENTY) VALUES "
    "('{D1}', 'Faktura/03: prąd', '05-01-2020', '1', '', 0, 0, '#ZDJ#$#skan1$#$#{P1}.jpg$#ZDJ#$#skan2$#$#{P2}.jpg'),"
    "('{D2}', 'Umowa', '01-07-2019', '0', '', 0, 0, '');");

// The scan window's part of "Skanuj": a page from SANE's test scanner,
// handed over with "Dołącz do dokumentu".
void QueueAcceptedScan(ScriptedUi& scripted) {
    // Queued in this order: the scan window presses Button3, then confirms with
    // SpeedButtonZatwierdz, and the acquire dialog's script handles the next modal window.
    scripted.OnModal<TFormSkanuj>([](TFormSkanuj& window) {
        window.Button3->click();
        window.SpeedButtonZatwierdz->click();
    });
    scripted.OnModal<ScanAcquireDialog>([](ScanAcquireDialog& dialog) {
        // A click before ButtonScan is enabled would do nothing, so the script waits up to 60 s
        // for it, then up to 60 s more for the dialog to hide itself once the page is handed over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ButtonScan->isEnabled(); }, 60000));
        dialog.ButtonScan->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 60000));
    });
}

// Each test starts from the opened archive of kRows, with both photo files that its first document
// names already on disk.
class MainFormToolCommandsTest : public MainFormFixture {
protected:
    // The photos are written after StartWith, so gModel->FilesFolder names the folder of the
    // archive just opened. Their names match the {P1}.jpg and {P2}.jpg entries in kRows' DOKUMENTY
    // column.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        StartWith(MakeArchive("archiwum.dkf", kRows));
        for (const char* name : {"{P1}.jpg", "{P2}.jpg"})
            ASSERT_TRUE(QuadrantImage(300, 200).save(gModel->FilesFolder + name, "JPEG"));
    }

    // Matches one exact name. Declaring Select here hides the fixture's list overload inside this
    // class, so these tests pass a single name.
    void Select(const QString& name) {
        QItemSelectionModel* selection = Form->ListViewItems->selectionModel();
        selection->clearSelection();
        const QAbstractItemModel* model = Form->ListViewItems->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 2).data().toString() == name)
                selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Clears the selection, which makes the commands that need a selected document take their
    // warning path.
    void SelectNothing() { Form->ListViewItems->selectionModel()->clearSelection(); }
    // Column 2 of the list holds the document name, as the fixture's Names also reads it.
    QStringList ListedNames() const {
        QStringList names;
        const QAbstractItemModel* model = Form->ListViewItems->model();
        for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 2).data().toString();
        return names;
    }
    // Sorted by name, so a before/after comparison does not depend on the order the directory
    // returns.
    QStringList StoredFiles() const { return QDir(gModel->FilesFolder).entryList(QDir::Files, QDir::Name); }
    // Counts rows in the database file itself rather than in the model, so it shows what was
    // really committed.
    int StoredDocuments() { return QueryFile(gModel->DatabasePath, "select count(*) from DOK_ITEMS")[0][0].toInt(); }

    // Binds the free function to this test's Scripted.
    void QueueAcceptedScan() { ::QueueAcceptedScan(*Scripted); }

    // Lives as long as the test, so every command's open request lands here and can be awaited.
    StandInOpener Opener;
};

// Only the scan window's script is queued and it presses Button1, so no acquire dialog and no
// editor may appear. The counts stay at kRows' two documents and the files folder stays unchanged.
TEST_F(MainFormToolCommandsTest, ACancelledScanCreatesNothing) {
    const QStringList before = StoredFiles();
    Scripted->OnModal<TFormSkanuj>([](TFormSkanuj& window) { window.Button1->click(); });
    Form->SpeedButton1Click();
    EXPECT_EQ(StoredDocuments(), 2);
    EXPECT_EQ(ListedNames().size(), 2);
    EXPECT_EQ(StoredFiles(), before);
    EXPECT_EQ(Scripted->unexpected, 0);
}

// The editor's script runs while the editor is modal, so these captures show the state at the
// moment it opened: 3 documents means kRows' two plus the scan's new one, already stored and
// listed.
TEST_F(MainFormToolCommandsTest, AnAcceptedScanIsStoredAndListedBeforeTheEditorOpensOnItsPhotos) {
    QueueAcceptedScan();
    bool listedBefore = false, storedBefore = false, onPhotos = false;
    QString mainPhoto, photo;
    Scripted->OnModal<TDokariumItemForm>([&](TDokariumItemForm& editor) {
        listedBefore = ListedNames().contains("Nowy dokument");
        storedBefore = StoredDocuments() == 3;
        onPhotos = editor.PageControl1->currentWidget() == editor.TabSheetSkanyZdjecia;
        ASSERT_EQ(editor.Photos.Count(), 1);
        photo = editor.Photos.Item(0)->StoredName;
        mainPhoto = editor.MainPhoto;
        // Closed without saving.
    });
    Form->SpeedButton1Click();

    EXPECT_TRUE(listedBefore);
    EXPECT_TRUE(storedBefore);
    EXPECT_TRUE(onPhotos);
    EXPECT_EQ(mainPhoto, photo) << "the scan is the main photo";
    // The flag is back at 0 after the editor closes, so a later editor does not open on the photos
    // tab.
    EXPECT_EQ(DokariumItemForm->OpenOnPhotosTab, 0);
    // The document stays after the editor closed unsaved, with its scan.
    EXPECT_EQ(StoredDocuments(), 3);
    EXPECT_TRUE(ListedNames().contains("Nowy dokument"));
    // ZDJECIE_DOM still names the scan after the unsaved close, so the main photo was set before
    // the editor opened, not when it saved.
    const auto rows =
        QueryFile(gModel->DatabasePath, "select ZDJECIE_DOM from DOK_ITEMS where Nazwa = 'Nowy dokument'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), photo);
    EXPECT_TRUE(StoredFiles().contains(photo));
    EXPECT_EQ(Form->SelectedDocuments().size(), 1);
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Without a selection, only the warning is shown and the export folder stays empty.
TEST_F(MainFormToolCommandsTest, OpisWithoutASelectionOnlySaysSo) {
    SelectNothing();
    Form->EksportDoPDF();
    EXPECT_EQ(Scripted->Messages(), QStringList{"Zaznacz dokument na liście!"});
    EXPECT_TRUE(QDir(gExportFolder).entryList(QDir::Files).isEmpty());
}

// "Faktura/03: prąd" becomes "Faktura_03_ prąd.pdf": the slash and the colon turn into
// underscores, while the space and the Polish letter stay.
TEST_F(MainFormToolCommandsTest, OpisWritesTheSelectedDocumentsDescriptionUnderASafeNameAndOpensIt) {
    Select("Faktura/03: prąd");
    Form->EksportDoPDF();
    const QString pdf = gExportFolder + "Faktura_03_ prąd.pdf";
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    // One page for the description plus one for each of the two photos in kRows gives 3.
    EXPECT_EQ(PdfPageSizes(pdf).size(), 3u);  // the description and one page per photo
    EXPECT_TRUE(PdfText(pdf).contains("Faktura/03: prąd"));
    const auto calls = Opener.WaitForCalls(1);
    ASSERT_TRUE(calls);
    EXPECT_EQ(calls->front(), QStringList{pdf});
}

// Without the description page, the two photos give two images on two pages.
TEST_F(MainFormToolCommandsTest, ZdjeciaWritesThePhotosAloneUnderASafeName) {
    Select("Faktura/03: prąd");
    Form->SpeedButton3Click();
    const QString pdf = gExportFolder + "Faktura_03_ prąd.pdf";
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    EXPECT_EQ(PdfImages(pdf).size(), 2u);
    EXPECT_EQ(PdfPageSizes(pdf).size(), 2u);
    ASSERT_TRUE(Opener.WaitForCalls(1));
}

// Both PDFs of a document whose first photo comes from a 48-megapixel camera
// and whose second does not decode: the photo is placed whole, and the user
// is told which image was left out and why.
class PhotosInPdfTest : public MainFormToolCommandsTest, public ::testing::WithParamInterface<bool> {};

// True runs Opis and false runs Zdjęcia. The first photo is rewritten at 48-megapixel size, and
// the second becomes a damaged PNG under its .jpg name.
TEST_P(PhotosInPdfTest, AHugePhotoIsPlacedAndAnImageLeftOutIsNamedWithItsReason) {
    const bool description = GetParam();
    ASSERT_TRUE(WriteQuadrantJpeg(gModel->FilesFolder + "{P1}.jpg", kPhoto48Width, kPhoto48Height));
    ASSERT_TRUE(WriteDamagedPng(gModel->FilesFolder + "{P2}.jpg"));
    // The user is told before the PDF opens: a viewer would cover the
    // message, and an opener's failure would be told over it.
    bool openedWhileTold = false;
    // The hook runs while the message is up. It waits up to 1.5 s for an opener call, and a call
    // arriving then would mean the PDF opened before the user was told.
    Scripted->onMessage = [&](const QString&) { openedWhileTold = Opener.WaitForCalls(1, 1500).has_value(); };
    Select("Faktura/03: prąd");
    if (description)
        Form->EksportDoPDF();
    else
        Form->SpeedButton3Click();

    const QString pdf = gExportFolder + "Faktura_03_ prąd.pdf";
    const std::vector<PdfImageEntry> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    // Opis puts its description on page 1, so the one image lands on page 2; Zdjęcia starts with
    // it on page 1.
    EXPECT_EQ(images[0].Page, description ? 2 : 1);
    EXPECT_EQ(images[0].Width, kPhoto48Width + 10);
    EXPECT_EQ(images[0].Height, kPhoto48Height + 10);
    EXPECT_EQ(PdfPageSizes(pdf).size(), description ? 3u : 2u);  // the damaged image's page stays blank
    EXPECT_EQ(Scripted->Messages(),
              QStringList{"Nie udało się umieścić w pliku PDF tych zdjęć (ich strony są puste):\n\n"
                          "skan2 (obraz jest uszkodzony)"});
    EXPECT_FALSE(openedWhileTold);
    ASSERT_TRUE(Opener.WaitForCalls(1));
}

// The names are ASCII, because a test name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pdfs, PhotosInPdfTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Opis" : "Zdjecia"); });

// The database refusing the scan's new document is told as the editor tells a
// refused save, with the database's reason, and nothing of it stays.
TEST_F(MainFormToolCommandsTest, AScanTheDatabaseRefusesIsToldAsARefusedSave) {
    // The trigger aborts every insert with its own text. The user still sees the program's Polish
    // reason, not 'nie'.
    ExecuteInFile(gModel->DatabasePath,
                  "create trigger odmowa before insert on DOK_ITEMS"
                  " begin select raise(abort, 'nie'); end;");
    const QStringList before = StoredFiles();
    QueueAcceptedScan();
    Form->SpeedButton1Click();
    EXPECT_EQ(Scripted->Messages(),
              QStringList{"Wystąpił błąd podczas zapisu do bazy danych (baza danych odrzuciła zapis)"});
    EXPECT_EQ(StoredDocuments(), 2);
    EXPECT_FALSE(ListedNames().contains("Nowy dokument"));
    // An unchanged files folder shows that the scan copied there was removed again when the insert
    // failed.
    EXPECT_EQ(StoredFiles(), before);
    EXPECT_EQ(Scripted->unexpected, 0);
}

// The expected Kind is 1, 2 and 3 in turn. A fresh script is queued on each pass, before its
// command runs.
TEST_F(MainFormToolCommandsTest, EachDictionaryCommandBrowsesItsKind) {
    const std::vector<std::pair<std::function<void()>, int>> commands = {
        {[this] { Form->SownikOsoby1Click(); }, 1},
        {[this] { Form->SownikObiekty1Click(); }, 2},
        {[this] { Form->SownikKategorie1Click(); }, 3}};
    for (const auto& [command, kind] : commands) {
        int shownKind = 0;
        // Starting at true means a window that never showed fails the check as well. In browsing
        // mode the choose-from-list button is hidden.
        bool choosing = true;
        Scripted->OnModal<TFormSlownik>([&](TFormSlownik& window) {
            shownKind = window.Kind;
            choosing = window.ButtonWybierzZListy->isVisible();
        });
        command();
        EXPECT_EQ(shownKind, kind);
        EXPECT_FALSE(choosing);
    }
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(MainFormToolCommandsTest, MailOfTheSelectedDocumentCarriesItsPhotosAndAPlainMessageNone) {
    // The -1 defaults would make a window that never opened stand out in the checks.
    struct Seen {
        int documents = -1, photos = -1;
        QString name;
    };
    std::vector<Seen> seen;
    const auto look = [&](TFormSendMail& window) {
        seen.push_back({window.Documents.Count(), window.Photos.Count(), window.DocumentName});
    };
    // There is one script for each of the two mail commands; they are consumed in the order the
    // commands run.
    Scripted->OnModal<TFormSendMail>(look);
    Scripted->OnModal<TFormSendMail>(look);
    Select("Faktura/03: prąd");
    Form->Wylijzaznaczonydokumentpocztemail1Click();
    Form->Wylijemail1Click();

    ASSERT_EQ(seen.size(), 2u);
    // Both photos of the selected document are attached, and no documents; the plain message from
    // Wylijemail1Click carries nothing and no name.
    EXPECT_EQ(seen[0].photos, 2);
    EXPECT_EQ(seen[0].documents, 0);
    EXPECT_EQ(seen[0].name, "Faktura/03: prąd");
    EXPECT_EQ(seen[1].photos, 0);
    EXPECT_EQ(seen[1].documents, 0);
    EXPECT_EQ(seen[1].name, "");
}

TEST_F(MainFormToolCommandsTest, MailOfTheSelectedDocumentWithoutASelectionOnlySaysSo) {
    SelectNothing();
    Form->Wylijzaznaczonydokumentpocztemail1Click();
    EXPECT_EQ(Scripted->Messages(), QStringList{"Zaznacz dokument na liście!"});
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Each mode shows a single visible tab. The two calls, in order, give the expected pair of tab
// texts.
TEST_F(MainFormToolCommandsTest, BackupAndRestoreOpenInTheirModes) {
    QStringList tabs;
    const auto shownTab = [&](TFormBackup& window) {
        for (int i = 0; i < window.PageControl1->count(); ++i)
            if (window.PageControl1->isTabVisible(i)) tabs << window.PageControl1->tabText(i);
    };
    Scripted->OnModal<TFormBackup>(shownTab);
    Scripted->OnModal<TFormBackup>(shownTab);
    Form->Utwrzkopi1Click();
    Form->Wczytajdanezkopii1Click();
    EXPECT_EQ(tabs, QStringList({"Tworzenie kopii bazy danych", "Odtwarzanie danych z kopii"}));
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(MainFormToolCommandsTest, SettingsOpenOnTheirFirstTabAndTheAboutBoxOpens) {
    int tab = -1;
    Scripted->OnModal<TFormUstawieniaProgramu>(
        [&](TFormUstawieniaProgramu& window) { tab = window.PageControl1->currentIndex(); });
    // The about box's script does nothing; it only takes that modal so it does not count as
    // unexpected.
    Scripted->OnModal<TFormOProgramie>([](TFormOProgramie&) {});
    Form->Ustawieniaprogramu1Click();
    Form->Oprogramie1Click();
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(Scripted->unexpected, 0);
}

// gProgramFolder points at an empty temporary folder, so which guide files exist is up to the
// test.
TEST_F(MainFormToolCommandsTest, HelpOpensTheGuideAndAChmBesideItWins) {
    QTemporaryDir program;
    gProgramFolder = program.path() + "/";
    ASSERT_TRUE(WriteFileBytes(gProgramFolder + "dk.pdf", "%PDF"));

    // The opener runs detached: each call is awaited before the next.
    Form->PomocformatPDF1Click();
    // WaitForCalls counts every call so far: 1, then 2, then 3.
    ASSERT_TRUE(Opener.WaitForCalls(1));
    Form->Pomocdoprogramu1Click();
    ASSERT_TRUE(Opener.WaitForCalls(2));
    // Once dk.chm sits beside dk.pdf, Pomocdoprogramu1Click opens it instead, as the third call
    // shows.
    ASSERT_TRUE(WriteFileBytes(gProgramFolder + "dk.chm", "chm"));
    Form->Pomocdoprogramu1Click();

    const auto calls = Opener.WaitForCalls(3);
    ASSERT_TRUE(calls);
    EXPECT_EQ((*calls)[0], QStringList{gProgramFolder + "dk.pdf"});
    EXPECT_EQ((*calls)[1], QStringList{gProgramFolder + "dk.pdf"});
    EXPECT_EQ((*calls)[2], QStringList{gProgramFolder + "dk.chm"});
    EXPECT_TRUE(Scripted->Messages().isEmpty());
}

// With no guide at all, both help commands report the missing dk.pdf path, so
// Pomocdoprogramu1Click without a chm falls back to the PDF's path.
TEST_F(MainFormToolCommandsTest, AMissingGuideIsReportedWithItsPath) {
    QTemporaryDir program;
    gProgramFolder = program.path() + "/";
    Form->PomocformatPDF1Click();
    Form->Pomocdoprogramu1Click();
    EXPECT_EQ(Scripted->Messages(), QStringList({"Brak pliku na dysku:\n\n" + gProgramFolder + "dk.pdf",
                                                 "Brak pliku na dysku:\n\n" + gProgramFolder + "dk.pdf"}));
}

// A file the program made or keeps, with no program to open it (the
// desktop's opener finds none): the user is told so, with its full path.
TEST_F(MainFormToolCommandsTest, AFileNoProgramCanOpenIsNamedWithItsPath) {
    QTemporaryDir program;
    gProgramFolder = program.path() + "/";
    ASSERT_TRUE(WriteFileBytes(gProgramFolder + "dk.pdf", "%PDF"));
    const QString pdf = gExportFolder + "Faktura_03_ prąd.pdf";
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Opis", [this] { Form->EksportDoPDF(); }},
        {"Zdjęcia", [this] { Form->SpeedButton3Click(); }},
        {"Pomoc [format PDF]", [this] { Form->PomocformatPDF1Click(); }},
    };
    // Kept parallel to commands: both exports write the same file for the selected document, and
    // help names dk.pdf.
    const QString files[] = {pdf, pdf, gProgramFolder + "dk.pdf"};
    StandInOpener noProgram(3);
    Select("Faktura/03: prąd");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(commands[i].first);
        // Clearing what was shown before each command keeps only that command's message.
        Scripted->shown.clear();
        commands[i].second();
        // The failure is reported only after the opener gives up, so the loop waits up to 10 s for
        // the message to appear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Scripted->Messages().isEmpty(); }, 10000));
        EXPECT_EQ(Scripted->Messages(), QStringList{"Nie można otworzyć pliku:\n\n" + files[i] +
                                                    "\n\nNie znaleziono programu, który może go otworzyć."});
    }
    EXPECT_TRUE(noProgram.WaitForCalls(3));
}

// With no program for PDF files on the desktop, "Pomoc" says so at once
// (the desktop's opener takes seconds to find out, and its message would
// come while the user does something else) and starts nothing.
TEST_F(MainFormToolCommandsTest, HelpWithNoPdfViewerSaysSoAtOnce) {
    QTemporaryDir program;
    gProgramFolder = program.path() + "/";
    ASSERT_TRUE(WriteFileBytes(gProgramFolder + "dk.pdf", "%PDF-1.4\n"));
    StandInOpener noProgram(3);
    // Both openers are told the desktop knows no programs, so the command can decide before any
    // opener starts.
    for (StandInOpener* opener : {&Opener, &noProgram}) opener->SetDesktopKnowsPrograms(false);
    const QString said =
        "Nie można otworzyć pliku:\n\n" + gProgramFolder + "dk.pdf\n\nNie znaleziono programu, który może go otworzyć.";
    const std::function<void()> commands[] = {[this] { Form->PomocformatPDF1Click(); },
                                              [this] { Form->Pomocdoprogramu1Click(); }};
    for (const std::function<void()>& command : commands) {
        Scripted->shown.clear();
        command();
        // No events are processed between the command and this check, so the message must have
        // been shown during the call itself.
        EXPECT_EQ(Scripted->Messages(), QStringList{said});  // before any event is handled
    }
    // After 300 ms, still exactly one message, and noProgram received no call.
    QTest::qWait(300);
    EXPECT_EQ(Scripted->Messages(), QStringList{said});  // and nothing later
    EXPECT_EQ(noProgram.WaitForCalls(1, 0), std::nullopt);
}

// "Skanuj" on an archive whose disk refuses writes (read-only, its
// attachment folder elsewhere): nothing is kept, and the user reads what the
// editor says of a refused save, with a Polish reason and no SQL.
class RefusedScanTest : public MainFormFixture {};

// The archive sits on a disk made read-only, while its DK_Files link points at a writable folder
// in the home. The scan's copy therefore succeeds and only the database write is refused.
TEST_F(RefusedScanTest, SaysWhatTheEditorSaysOfARefusedSave) {
    // A read-only disk needs a mount: as root here, elsewhere in a private
    // user and mount namespace.
    if (::geteuid() != 0 && !OnTinyDisk()) return RunThisTestOnTinyDisk();
    FullFilesystem disk;
    ASSERT_TRUE(disk.Mounted());
    const QString archive = MakeArchive("archiwum.dkf", kRows, disk.Path());
    const QString files = Home.Path() + "pliki";
    ASSERT_TRUE(QDir().mkpath(files));
    ASSERT_TRUE(QFile::link(files, disk.Path() + "DK_Files"));
    disk.MakeReadOnly();
    StartWith(archive);

    QueueAcceptedScan(*Scripted);
    Form->SpeedButton1Click();
    const QString refused = "Wystąpił błąd podczas zapisu do bazy danych (baza danych jest tylko do odczytu)";
    EXPECT_EQ(Scripted->Messages(), QStringList{refused});
    EXPECT_FALSE(Names().contains("Nowy dokument"));
    // The files folder is empty again, so the copied scan was removed after the refused insert.
    EXPECT_TRUE(QDir(files).entryList(QDir::Files).isEmpty());  // the copied scan went again

    // This is the fixture's list overload, because this fixture does not hide it.
    Select({"Umowa"});
    Scripted->OnModal<TDokariumItemForm>([this](TDokariumItemForm& editor) {
        editor.AdvEditNazwa->setPlainText("Umowa najmu");
        QTest::mouseClick(editor.ButtonZapisz, Qt::LeftButton);
        // Queued before the close, so the answer 2 is ready for the prompt that closing an unsaved
        // editor raises.
        Scripted->answers.push_back(2);  // leave without saving
        editor.ButtonZamknij->click();
    });
    Form->SpeedButtonEdytuj->click();
    // The editor's refused save shows the same message as the refused scan, making two in all.
    EXPECT_EQ(Scripted->Messages(), QStringList({refused, refused}));
}

}  // namespace
