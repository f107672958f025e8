/*
 * Tests the main window over the fixture's temporary home, settings file and scripted dialogs.
 * They cover how an archive is chosen at the first activation: from the command line, from the
 * settings, or through the database chooser, which also creates a new archive. They cover what
 * happens when a file is missing, foreign, damaged or cut short while open. In each of those cases
 * the user is told the reason, the archive already on screen stays usable, and the settings file
 * names the archive actually opened. The last group shows the window on screen to check paint
 * order, reactivation and drag acceptance.
 */
#include "windows/form_main_form.h"
#include "windows/menu_mnemonics.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "main_form_fixture.h"
#include "platform/ini_file.h"
#include "windows/dokarium_item_form.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

class FormMainFormTest : public MainFormFixture {};

// One document, Polisa OC, so a successful open shows one row.
const char kOneDocument[] =
    "INSERT INTO DOK_ITEMS (ID, Nazwa, Data, Priorytet, Ulubione, WAZNOSC_TYP, DATE_INSERT) "
    "VALUES ('{A}', 'Polisa OC', '2015-03-01', '0', 0, 0, '2015-03-02');";

// Without settings, the chooser comes up preset to DefaultArchive with the Domyslna option
// selected. Button4 there makes the archive and its DK_Files folder from the template.
TEST_F(FormMainFormTest, FirstStartWithoutSettingsCreatesTheArchiveFromTheTemplate) {
    QString preset;
    bool createSelected = false;
    Scripted->OnModal<TFormZmianaBazyDanych>([&](TFormZmianaBazyDanych& chooser) {
        preset = chooser.AdvEditBazaDanych->text();
        createSelected = chooser.AdvOfficeRadioButtonDomyslna->isChecked();
        chooser.Button4->click();
    });
    EXPECT_EQ(Form->windowTitle(), "Dokarium");
    // Drops are refused until an archive is open.
    EXPECT_FALSE(Form->ListViewItems->viewport()->acceptDrops());
    Form->FormActivate();

    EXPECT_EQ(preset, DefaultArchive());
    EXPECT_TRUE(createSelected);
    EXPECT_TRUE(Scripted->Messages().isEmpty());
    EXPECT_TRUE(QFileInfo(DefaultArchive()).isFile());
    EXPECT_TRUE(QFileInfo(Home.Documents() + "Dokarium/DK_Files").isDir());
    // A personal archive is the user's alone, whatever the template's mode.
    EXPECT_EQ(FileMode(DefaultArchive()), 0600);
    EXPECT_EQ(FileMode(Home.Documents() + "Dokarium/DK_Files"), 0700);
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + DefaultArchive() + "]");
    EXPECT_EQ(gModel, &gModelInstance);
    EXPECT_EQ(gModel->DatabasePath, DefaultArchive());
    EXPECT_EQ(gModel->FilesFolder, Home.Documents() + "Dokarium/DK_Files/");
    EXPECT_EQ(gDatabasePath, DefaultArchive());
    EXPECT_EQ(IniFile(SettingsFile()).ReadString("Baza", "Plik", ""), DefaultArchive());
    EXPECT_FALSE(Form->FirstActivation);
    EXPECT_FALSE(Form->Loading);
    EXPECT_FALSE(Form->Terminating());
    // The template's nine top-level categories appear, but none is selected.
    EXPECT_EQ(Form->TreeViewKat->topLevelItemCount(), 9);
    EXPECT_EQ(Form->TreeViewKat->currentItem(), nullptr);
}

TEST_F(FormMainFormTest, AnExistingDatabaseNamedInTheSettingsOpensWithoutAQuestion) {
    const QString archive = MakeArchive("moje.dkf", kOneDocument);
    WriteSettings(archive);
    Form->FormActivate();

    EXPECT_TRUE(Scripted->shown.empty());
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + archive + "]");
    EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 1);
    // Column 2 of the list holds the document's name.
    EXPECT_EQ(Form->ListViewItems->model()->index(0, 2).data().toString(), "Polisa OC");
    // The attachment folder DK_Files is made beside the archive.
    EXPECT_TRUE(QFileInfo(Home.Path() + "DK_Files").isDir());
    EXPECT_FALSE(Form->isMaximized());

    // Closing writes the settings with the open database.
    WriteSettings("");
    Form->FormClose();
    EXPECT_EQ(IniFile(SettingsFile()).ReadString("Baza", "Plik", ""), archive);
}

TEST_F(FormMainFormTest, AnArchiveNamedOnTheCommandLineOpensInsteadOfTheRememberedOne) {
    const QString remembered = MakeArchive("zapamietana.dkf");
    const QString opened = MakeArchive("z menedzera plikow.dkf", kOneDocument);
    WriteSettings(remembered);
    // gCommandLineArchive takes precedence over the remembered path and becomes the remembered
    // one.
    gCommandLineArchive = opened;
    Form->FormActivate();

    EXPECT_TRUE(Scripted->shown.empty());
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + opened + "]");
    EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 1);
    EXPECT_EQ(IniFile(SettingsFile()).ReadString("Baza", "Plik", ""), opened);
}

// An archive named on the command line that is not there (moved, mistyped)
// is named to the user before the chooser comes up.
TEST_F(FormMainFormTest, AMissingArchiveNamedOnTheCommandLineIsNamedBeforeTheChooser) {
    // Each case gives the path that is missing and the reason the message should name for it.
    struct Case {
        const char* name;
        bool folder;
        const char* reason;
    };
    for (const Case& c : {Case{"nie ma mnie.dkf", false, "plik lub folder nie istnieje"},
                          Case{"folder.dkf", true, "to jest folder, a nie plik"}}) {
        SCOPED_TRACE(c.name);
        // FirstActivation is set back so that each pass goes through the first-activation path
        // again.
        Scripted->shown.clear();
        Form->FirstActivation = true;
        const QString missing = Home.Path() + c.name;
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(missing));
        }
        const QString created = Home.Path() + "nowa.dkf";
        // A file a previous pass created is removed, so each pass starts alike.
        QFile::remove(created);
        WriteSettings(MakeArchive("zapamietana.dkf"));
        gCommandLineArchive = missing;
        Scripted->OnModal<TFormZmianaBazyDanych>([&created](TFormZmianaBazyDanych& chooser) {
            chooser.AdvEditBazaDanych->setText(created);
            chooser.Button4->click();
        });
        Form->FormActivate();

        // The message about the missing path comes first and the chooser second, in that order.
        ASSERT_EQ(Scripted->shown.size(), 2u);
        EXPECT_EQ(Scripted->shown[0].kind, "message");
        EXPECT_EQ(Scripted->shown[0].text,
                  QStringLiteral("Nie można otworzyć bazy danych (%1):\n\n").arg(c.reason) + missing);
        EXPECT_EQ(Scripted->shown[1].kind, "modal");
        EXPECT_EQ(Scripted->shown[1].text, "FormZmianaBazyDanych");
        EXPECT_EQ(Form->windowTitle(), "Dokarium [" + created + "]");
    }
}

// Files the program refuses to open.
enum class Refused {
    // Bytes that are no database at all.
    NotADatabase,
    // Its documents can be read: only the check of every page, run while
    // they load, finds the damage (in the index of the categories' IDs, the
    // last page).
    DamagedPage,
};

// Gives gtest readable parameter names, which the instantiation below also uses as test-name
// suffixes.
void PrintTo(Refused refused, std::ostream* out) {
    *out << (refused == Refused::NotADatabase ? "NotADatabase" : "DamagedPage");
}

class RefusedAtStartTest : public FormMainFormTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedAtStartTest, IsReportedLeftAsItWasAndTheChooserComesUp) {
    const QString refused = Home.Path() + "odrzucona.dkf";
    if (GetParam() == Refused::NotADatabase) {
        ASSERT_TRUE(WriteFileBytes(refused, "to nie jest baza danych"));
    } else {
        MakeArchive("odrzucona.dkf", kOneDocument);
        // Page 9 is the page the comment on DamagedPage speaks of.
        DamageDatabasePage(refused, 9);
    }
    // The bytes are kept to show that the refused file is left untouched.
    const QByteArray before = ReadFileBytes(refused);
    const QString archive = MakeArchive("dobra.dkf", kOneDocument);
    WriteSettings(refused);
    ChooserOpens(archive);
    Form->FormActivate();

    // Both kinds get the same message, with the damaged-file reason in parentheses.
    EXPECT_EQ(Scripted->Messages(),
              QStringList({"Nie można połączyć się z bazą (plik bazy danych jest uszkodzony):\n\n" + refused}));
    EXPECT_EQ(ReadFileBytes(refused), before);
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + archive + "]");
    EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedAtStartTest, ::testing::Values(Refused::NotADatabase, Refused::DamagedPage),
                         [](const ::testing::TestParamInfo<Refused>& info) {
                             return ::testing::PrintToString(info.param);
                         });

// A database that opens but lacks the archive's tables is refused with a message carrying no
// reason. No DK_Files folder is made beside it, and its bytes stay the same.
TEST_F(FormMainFormTest, ASoundDatabaseThatIsNoArchiveIsRefusedAndGetsNoAttachmentFolder) {
    QDir().mkpath(Home.Path() + "obce");
    const QString foreign = Home.Path() + "obce/zakupy.dkf";
    CreateDatabaseFile(foreign,
                       "CREATE TABLE zakupy (id INTEGER, nazwa TEXT); INSERT INTO zakupy VALUES (1, 'chleb');");
    const QByteArray before = ReadFileBytes(foreign);
    const QString archive = MakeArchive("dobra.dkf", kOneDocument);
    WriteSettings(foreign);
    ChooserOpens(archive);
    Form->FormActivate();

    EXPECT_EQ(Scripted->Messages(), QStringList{"Nie można połączyć się z bazą:\n\n" + foreign});
    EXPECT_EQ(ReadFileBytes(foreign), before);
    EXPECT_EQ(QDir(Home.Path() + "obce").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"zakupy.dkf"});
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + archive + "]");
}

// What the window shows while the chooser is up after a failed open.
struct ShownDuringChooser {
    QString title;
    // -1 until the handler records a count.
    int rows = -1;
    // Whether a query on DOK_ITEMS still succeeds while the chooser is up.
    bool connected = false;
};

TEST_F(FormMainFormTest, AFailedChangeOfDatabaseKeepsTheOpenArchiveConnected) {
    const QString first = MakeArchive("pierwsza.dkf", kOneDocument);
    StartWith(first);
    const QString foreign = Home.Path() + "obca.dkf";
    CreateDatabaseFile(foreign, "CREATE TABLE zakupy (id INTEGER);");
    // Connects, but a cell of its document cannot be read.
    const QString damaged = MakeArchive(
        "uszkodzona.dkf",
        "INSERT INTO DOK_ITEMS (ID, Nazwa, Priorytet, Ulubione, WAZNOSC_TYP) VALUES ('{Z}', 'z', '1', 'abc', 0);");

    std::vector<ShownDuringChooser> shown;
    // Runs on the chooser shown again after the failed open, records what the window shows, then
    // gives up with Button1.
    const auto seeAndGiveUp = [&](TFormZmianaBazyDanych& chooser) {
        shown.push_back({Form->windowTitle(), Form->ListViewItems->model()->rowCount(),
                         BazaDM->RunQuery("select count(*) from DOK_ITEMS", true)});
        chooser.Button1->click();
    };
    for (const QString& path : {foreign, damaged}) {
        // ChooserOpens answers the chooser the menu brings up; seeAndGiveUp answers the second
        // one, which comes after the failure. The handlers are used in the order queued.
        ChooserOpens(path);
        Scripted->OnModal<TFormZmianaBazyDanych>(seeAndGiveUp);
        Form->Otwrz1->trigger();
    }
    EXPECT_EQ(Scripted->Messages(), QStringList({"Nie można połączyć się z bazą:\n\n" + foreign,
                                                 "Nie można odczytać dokumentu {Z}: kolumna Ulubione"}));
    ASSERT_EQ(shown.size(), 2u);
    for (const ShownDuringChooser& s : shown) {
        EXPECT_EQ(s.title, "Dokarium [" + first + "]");
        EXPECT_EQ(s.rows, 1);
        EXPECT_TRUE(s.connected);
    }

    // The archive on screen takes edits as before.
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + first + "]");
    EXPECT_EQ(gDatabasePath, first);
    // An edit saved after both failures reaches the first archive's file, so the connection to it
    // was never lost.
    Select({"Polisa OC"});
    Scripted->OnModal<TDokariumItemForm>([](TDokariumItemForm& editor) {
        editor.AdvEditNazwa->setPlainText("Polisa AC");
        editor.ButtonZapiszZamknij->click();
    });
    Form->SpeedButtonEdytuj->click();
    EXPECT_EQ(QueryFile(first, "select Nazwa from DOK_ITEMS"), QList<QVariantList>({{QString("Polisa AC")}}));
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(FormMainFormTest, AFailedOpenAtTheStartLeavesTheWindowEmpty) {
    // The same damaged archive, but opened from the settings when nothing is open yet.
    const QString damaged = MakeArchive(
        "uszkodzona.dkf",
        "INSERT INTO DOK_ITEMS (ID, Nazwa, Priorytet, Ulubione, WAZNOSC_TYP) VALUES ('{Z}', 'z', '1', 'abc', 0);");
    WriteSettings(damaged);
    std::vector<ShownDuringChooser> shown;
    Scripted->OnModal<TFormZmianaBazyDanych>([&](TFormZmianaBazyDanych& chooser) {
        shown.push_back({Form->windowTitle(), Form->ListViewItems->model()->rowCount(),
                         BazaDM->RunQuery("select count(*) from DOK_ITEMS", true)});
        chooser.Button1->click();
    });
    Form->FormActivate();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Dokarium");
    EXPECT_EQ(shown[0].rows, 0);
    EXPECT_FALSE(shown[0].connected);
    // No categories are loaded from the failed archive, and giving up leaves the program
    // terminating.
    EXPECT_EQ(Form->TreeViewKat->topLevelItemCount(), 0);
    EXPECT_TRUE(Form->Terminating());
}

TEST_F(FormMainFormTest, GivingUpAtTheStartEndsTheProgramWithoutMaximisingOrCheckingForUpdates) {
    // The named file does not exist, so the chooser comes up at once.
    WriteSettings(Home.Path() + "zniknela.dkf", /*maximize=*/true, /*checkUpdates=*/true);
    ChooserGivesUp();
    Form->FormActivate();

    EXPECT_TRUE(Form->Terminating());
    EXPECT_TRUE(Scripted->Messages().isEmpty());  // a missing file needs no message
    EXPECT_FALSE(Form->windowState() & Qt::WindowMaximized);
    // The automatic check would have kept its day in the settings file.
    EXPECT_EQ(IniFile(SettingsFile()).ReadString("Aktualizacja", "Sprawdz", "none"), "none");
    EXPECT_EQ(Form->windowTitle(), "Dokarium");
    // Nor are the settings written when the program ends this way.
    Form->FormClose();
    // Still the missing file's path: giving up at the start leaves the settings file as it was.
    EXPECT_EQ(IniFile(SettingsFile()).ReadString("Baza", "Plik", ""), Home.Path() + "zniknela.dkf");
}

TEST_F(FormMainFormTest, EachActivationMaximisesAndChecksWhenTheSettingsAskForIt) {
    const QString archive = MakeArchive("moje.dkf");
    WriteSettings(archive, /*maximize=*/true, /*checkUpdates=*/true);
    Form->FormActivate();
    EXPECT_TRUE(Form->windowState() & Qt::WindowMaximized);
    // The check for updates ran, so the key now holds a value.
    EXPECT_NE(IniFile(SettingsFile()).ReadString("Aktualizacja", "Sprawdz", "none"), "none");

    // Maximising is applied on every activation, not only the first, as the second call shows.
    Form->setWindowState(Qt::WindowNoState);
    Form->FormActivate();
    EXPECT_TRUE(Form->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(Scripted->shown.empty());  // nothing opened again
}

TEST_F(FormMainFormTest, AnErrorWhileOpeningFallsBackToTheChooserInsteadOfRepeating) {
    const QString archive = MakeArchive("moje.dkf");
    // The attachment folder cannot be made: a file stands in its place.
    ASSERT_TRUE(WriteFileBytes(Home.Path() + "DK_Files", "x"));
    WriteSettings(archive);
    ChooserGivesUp();
    Form->FormActivate();

    ASSERT_EQ(Scripted->Messages().size(), 1);
    EXPECT_TRUE(Scripted->Messages()[0].contains("DK_Files"));
    // Loading is cleared after the failure, and the program ends via the chooser rather than
    // retrying.
    EXPECT_FALSE(Form->Loading);
    EXPECT_TRUE(Form->Terminating());
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Three thousand documents: a file of many pages.
const char kManyDocuments[] =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
    "INSERT INTO DOK_ITEMS (ID, Nazwa, Data, Priorytet, Ulubione, WAZNOSC_TYP, DATE_INSERT) "
    "SELECT printf('{%08d}', i), 'Dokument numer ' || i, '2015-03-01', i % 3, 0, 0, '2015-03-02' FROM n;";

// Message for a failed read of an archive that is already open.
QString CutShortReloadMessage(const QString& path) {
    return "Nie można odczytać bazy danych (plik bazy danych jest uszkodzony):\n\n" + path;
}
// Message for a failed connect to the file.
QString CutShortOpenMessage(const QString& path) {
    return "Nie można połączyć się z bazą (plik bazy danych jest uszkodzony):\n\n" + path;
}

// Another program cuts the open archive short: the reload the user starts
// and the open of it again say so with the reason, and the program goes on
// with another archive.
TEST_F(FormMainFormTest, AnArchiveCutShortByAnotherProgramIsReportedOnReloadAndReopen) {
    const QString archive = MakeArchive("archiwum.dkf", kManyDocuments);
    const QString other = MakeArchive("druga.dkf", kOneDocument);
    StartWith(other);
    // Runs once with a single document-loading thread and once with three.
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        Scripted->shown.clear();
        BazaDM->DocumentLoadThreads = threads;
        // The archive is made again on each pass, because the previous pass cut it.
        MakeArchive("archiwum.dkf", kManyDocuments);
        gModel->Documents.Filter = _DA_Filtr();  // the filter stays across archives
        ChooserOpens(archive);
        Form->Otwrz1->trigger();
        // All 3000 rows load before the file is cut.
        ASSERT_EQ(Form->ListViewItems->model()->rowCount(), 3000);

        // Cutting the file while it is open makes the next reload fail.
        CutDatabaseFile(archive, 2);
        const auto wysoki =
            Form->TreeViewKat->findItems("Wysoki ", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(wysoki, nullptr);
        // Selecting a category reloads the list, which meets the cut file and leaves the list
        // empty.
        Form->TreeViewKat->setCurrentItem(wysoki);
        EXPECT_EQ(Scripted->Messages(), QStringList{CutShortReloadMessage(archive)});
        EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 0);

        ChooserOpens(archive);
        // The first chooser picks the cut archive, which fails to connect; the second picks the
        // sound one.
        ChooserOpens(other);
        Form->Otwrz1->trigger();
        EXPECT_EQ(Scripted->Messages(),
                  QStringList({CutShortReloadMessage(archive), CutShortOpenMessage(archive)}));
        EXPECT_EQ(Form->windowTitle(), "Dokarium [" + other + "]");
        EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 1);
    }
    // Restored so later tests load documents with the default thread count.
    BazaDM->DocumentLoadThreads = 0;
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Cut short while the window opens it, its readers and its check of every
// page in the middle of the file: a message with the reason, never the end
// of the program.
TEST_F(FormMainFormTest, AnArchiveCutShortWhileItOpensIsReportedInsteadOfEndingTheProgram) {
    const QString first = MakeArchive("pierwsza.dkf", kOneDocument);
    StartWith(first);
    const QString archive = MakeArchive("archiwum.dkf", kManyDocuments);
    BazaDM->DocumentLoadThreads = 3;
    // Per its name, CutShortWhileReading cuts the file to the same size while the archive's
    // documents are being read.
    const CutShortWhileReading cut(archive, 2);
    ChooserOpens(archive);
    // After the failed open, the chooser is up again and is given up, so the window stays with the
    // first archive.
    ChooserGivesUp();
    Form->Otwrz1->trigger();
    // Reset at once, since the load has already run inside trigger.
    BazaDM->DocumentLoadThreads = 0;

    EXPECT_TRUE(cut.Cut());
    // Whichever finds it first, the reading or the check.
    ASSERT_EQ(Scripted->Messages().size(), 1);
    EXPECT_TRUE(Scripted->Messages()[0] == CutShortReloadMessage(archive) ||
                Scripted->Messages()[0] == CutShortOpenMessage(archive))
        << Scripted->Messages()[0].toStdString();
    // Back to the archive shown before.
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + first + "]");
    EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 1);
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(FormMainFormTest, ChangingTheDatabaseKeepsTheOpenArchiveWhenTheUserGivesUp) {
    const QString first = MakeArchive("pierwsza.dkf", kOneDocument);
    StartWith(first);

    // Giving up in the chooser leaves the open archive and its rows untouched.
    ChooserGivesUp();
    Form->Otwrz1->trigger();
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + first + "]");
    EXPECT_EQ(gModel->DatabasePath, first);
    EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 1);

    const QString second = MakeArchive("druga.dkf");
    // No file there, so the chooser is asked again and the next queued answer is used.
    ChooserOpens(Home.Path() + "brak.dkf");  // no file there: asked again
    ChooserOpens(second);
    Form->Otwrz1->trigger();
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + second + "]");
    EXPECT_EQ(gDatabasePath, second);
    EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 0);
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(FormMainFormTest, TheMenuHoldsEveryItemInItsPlace) {
    // A separator shows as "-" and a submenu's caption gets ">" appended; mnemonics are removed,
    // so the lists compare plain captions.
    auto captions = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions())
            list << (action->isSeparator() ? "-"
                     : action->menu()      ? WithoutMnemonic(action->text()) + ">"
                                           : WithoutMnemonic(action->text()));
        return list;
    };
    QStringList bar;
    for (QAction* action : Form->MainMenu1->actions()) bar << WithoutMnemonic(action->text());
    EXPECT_EQ(bar, QStringList({"Plik", "Dokumenty", "Ustawienia", "Pomoc"}));
    EXPECT_EQ(captions(Form->Plik1), QStringList({"Zmień bazę danych...", "-", "Kopia danych>", "-", "Wyślij e-mail...",
                                                  "Wyślij zaznaczony dokument pocztą e-mail...", "-", "Zakończ"}));
    EXPECT_EQ(captions(Form->Backup1), QStringList({"Utwórz kopię...", "-", "Odtwórz dane z kopii..."}));
    EXPECT_EQ(captions(Form->Edycja1),
              QStringList({"Dodaj...", "Edytuj...", "-", "Usuń", "-", "Wydruk...", "-", "Słowniki>"}));
    EXPECT_EQ(captions(Form->Sowniki1), QStringList({"Osoby...", "Obiekty...", "Kategorie..."}));
    EXPECT_EQ(captions(Form->Ustawienia2), QStringList({"Ustawienia programu..."}));
    EXPECT_EQ(captions(Form->Pomoc1), QStringList({"Pomoc do programu", "Pomoc [format PDF]", "-",
                                                   "Sprawdź czy jest nowa wersja", "-", "O programie ..."}));
    // These object names must exist, since code finds actions by them.
    for (const char* name : {"Otwrz1", "Utwrzkopi1", "Koniec1", "SpeedButtonDodajM", "SownikKategorie1", "Oprogramie1",
                             "Sprawdczyjestnowawersja1"})
        EXPECT_NE(Form->findChild<QAction*>(name), nullptr) << name;
}

// The archive opened is remembered in the settings file at once, not only
// when the window closes (the session may end the program otherwise); the
// file is not written again for the archive it already names.
TEST_F(FormMainFormTest, AnotherArchiveOpenedIsRememberedAtOnce) {
    const QString first = MakeArchive("pierwsza.dkf");
    const QString second = MakeArchive("druga.dkf");
    const QString third = MakeArchive("trzecia.dkf");
    // Reads the remembered path from the settings file on disk at the moment of the call.
    const auto remembered = [this] { return IniFile(SettingsFile()).ReadString("Baza", "Plik", ""); };

    StartWith(first);
    const QByteArray asWritten = ReadFileBytes(SettingsFile());
    // StartWith has already written the settings file naming the first archive.
    EXPECT_TRUE(asWritten.contains("Plik=" + first.toUtf8()));

    ChooserOpens(second);
    Form->Otwrz1Click();
    EXPECT_EQ(remembered(), second);
    EXPECT_NE(ReadFileBytes(SettingsFile()), asWritten);
    // The whole file, as the close writes it.
    EXPECT_EQ(IniFile(SettingsFile()).ReadString("Poczta", "SMTPPort", ""), "587");

    ChooserGivesUp();
    Form->Otwrz1Click();
    // Giving up opens nothing, so the second archive is still the remembered one.
    EXPECT_EQ(remembered(), second);

    ChooserOpens(third);
    Form->Otwrz1Click();
    EXPECT_EQ(remembered(), third);
}

TEST_F(FormMainFormTest, TheAboutBoxOpensFromTheMenu) {
    // The handler catches any QDialog and checks it is the about box.
    Scripted->OnModal<QDialog>([](QDialog& box) { EXPECT_EQ(box.objectName(), "FormOProgramie"); });
    Form->Oprogramie1->trigger();
    ASSERT_EQ(Scripted->shown.size(), 1u);
    EXPECT_EQ(Scripted->shown[0].text, "FormOProgramie");
}

}  // namespace

namespace {

class FormMainFormShownTest : public MainFormFixture {};

// Records how many rows the list had when its area was first painted.
class FirstPaint : public QObject {
public:
    // Watches the viewport for its first paint without owning it.
    explicit FirstPaint(QWidget* viewport, const QAbstractItemModel* model) : model_(model) {
        viewport->installEventFilter(this);
    }
    int rows = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only the first Paint event is counted; later ones leave rows as recorded.
        if (event->type() == QEvent::Paint && rows < 0) rows = model_->rowCount();
        // Returning false lets every event go on to the viewport.
        return false;
    }

private:
    const QAbstractItemModel* model_;
};

TEST_F(FormMainFormShownTest, TheArchiveOpensOnlyOnceTheWindowIsOnTheScreenAndPaintedEmpty) {
    const QString archive = MakeArchive("moje.dkf", kOneDocument);
    WriteSettings(archive);
    const FirstPaint firstPaint(Form->ListViewItems->viewport(), Form->ListViewItems->model());
    (void)Form->winId();  // a window of the system's, not yet on the screen
    ASSERT_NE(Form->windowHandle(), nullptr);
    // Creating the native window without showing it leaves it unexposed, and the archive must not
    // open yet.
    ASSERT_FALSE(Form->windowHandle()->isExposed());
    Form->FirstActivateWhenOnScreen();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form->FirstActivation);
    EXPECT_EQ(Form->windowTitle(), "Dokarium");

    Form->show();
    // Waits up to two seconds for the first activation to run after show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->FirstActivation; }, 2000));
    // The list was first painted with no rows: the archive opened only after the empty window was
    // drawn.
    EXPECT_EQ(firstPaint.rows, 0);
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + archive + "]");
    EXPECT_EQ(Form->ListViewItems->model()->rowCount(), 1);
    EXPECT_TRUE(Scripted->shown.empty());
}

TEST_F(FormMainFormShownTest, FocusComingBackFromADialogActivatesTheWindowAgain) {
    const QString archive = MakeArchive("moje.dkf");
    WriteSettings(archive);
    Form->FormActivate();
    Form->show();
    Form->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(QGuiApplication::focusWindow() == Form->windowHandle()); }, 2000));

    // Set after the first activation, so only a later activation can maximise the window.
    gMaximizeAtStart = true;
    Scripted->OnModal<QDialog>([](QDialog& box) {
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bool(QGuiApplication::focusWindow() == box.windowHandle()); }, 2000));
    });
    Form->Oprogramie1->trigger();
    // Focus returning from the dialog counts as an activation and maximises the window.
    Form->activateWindow();  // as the window manager does when the dialog goes
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(Form->windowState() & Qt::WindowMaximized); }, 2000));

    // Coming back from another program is no activation of the window.
    Form->setWindowState(Qt::WindowNoState);
    // Clearing the active window stands for leaving to another program; reactivating from there
    // must not maximise.
    QApplication::setActiveWindow(nullptr);
    QTest::qWait(50);
    Form->activateWindow();
    QTest::qWait(200);
    EXPECT_FALSE(Form->windowState() & Qt::WindowMaximized);
    Form->hide();
}

TEST_F(FormMainFormShownTest, FilesDraggedOverTheListAreAccepted) {
    StartWith(MakeArchive("moje.dkf"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(Home.Path() + "skan.jpg")});
    QWidget* list = Form->ListViewItems->viewport();
    // A drag carrying a local file URL is accepted on the list's viewport.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    EXPECT_TRUE(enter.isAccepted());

    QMimeData text;
    text.setText("tekst");
    // Plain text without URLs is refused.
    QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &other);
    EXPECT_FALSE(other.isAccepted());
}

}  // namespace
