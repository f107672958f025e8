/*
 * Drives the main form through its document commands against a small archive of three documents
 * and one category: adding, editing, deleting, dropping files onto the list or the open editor,
 * and closing. Each test then checks the rows in the archive file, the listed and selected names,
 * the model's documents and the files in the attachment folder. Dialogs are answered by the
 * fixture's Scripted object. Its queued answers and OnModal callback must be set before the click
 * or call that opens the dialog.
 */
#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "data/document.h"
#include "main_form_fixture.h"
#include "platform/ini_file.h"
#include "windows/controls/labelled_combo_box.h"
#include "windows/controls/labelled_edit.h"
#include "windows/dokarium_item_form.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Id of the only category; tests compare stored Kat1 values with it to prove that the selected
// tree entry reached the new document.
const QString kCategoryId = "{C0000000-0000-0000-0000-000000000001}";

// Three documents and one category; "Faktura" lists two stored files,
// "Polisa" one.
QString archiveRows() {
    // The id fills both the category row and Umowa najmu's Kat1, so only that document starts in
    // the category.
    return QStringLiteral(
               "INSERT INTO DOK_KATEGORIE (ID, NAZWA, SLOWA_KLUCZOWE) VALUES ('%1', 'Dom', '');"
               "INSERT INTO DOK_ITEMS (ID, Nazwa, Data, Priorytet, Kat1, Ulubione, WAZNOSC_TYP, DOKUMENTY) VALUES "
               "('{D1}', 'Umowa najmu', '05-01-2020', '1', '%1', 0, 0, ''),"
               "('{D2}', 'Faktura', '01-07-2019', '0', '', 0, 0,"
               " '#ZDJ#$#skan$#$#{F1}.jpg$#DOK#$#faktura$#01-07-2019$#{F2}.pdf'),"
               "('{D3}', 'Polisa', '01-03-2015', '2', '', 0, 0, '#DOK#$#polisa$#$#{F3}.pdf');")
        .arg(kCategoryId);
}

class MainFormDocumentCommandsTest : public MainFormFixture {
protected:
    // Once the base setup succeeds, this builds and opens the archive, then writes the three
    // attachment files its rows name, so every test starts with exactly three stored files.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        Archive = MakeArchive("archiwum.dkf", archiveRows());
        StartWith(Archive);
        // Read only after StartWith, since the folder comes from the opened model.
        Files = gModel->FilesFolder;
        for (const char* name : {"{F1}.jpg", "{F2}.pdf", "{F3}.pdf"}) WriteFileBytes(Files + name, "plik");
    }

    void SelectCategoryEntry() {
        // The entry's text is matched exactly, trailing space included, and the search also covers
        // nested items.
        const auto found = Form->TreeViewKat->findItems("Dom ", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        Form->TreeViewKat->setCurrentItem(found.first());
    }
    // Reads the archive file directly rather than through the model, so assertions see what was
    // really written.
    QList<QVariantList> Stored(const QString& sql) { return QueryFile(Archive, sql); }
    // Sorted by name, so tests can compare the exact file list.
    QStringList StoredFiles() const { return QDir(Files).entryList(QDir::Files, QDir::Name); }

    QString Archive;
    QString Files;
};

TEST_F(MainFormDocumentCommandsTest, DodajStoresListsAndSelectsTheNewDocumentWithTheChosenCategory) {
    SelectCategoryEntry();
    // The editor opens with the selected tree entry's category already filled in; saving and
    // closing commits the document.
    Scripted->OnModal<TDokariumItemForm>([](TDokariumItemForm& editor) {
        EXPECT_EQ(editor.AdvEditKat1->text(), "Dom");
        editor.AdvEditNazwa->setPlainText("Akt notarialny");
        editor.ButtonZapiszZamknij->click();
    });
    Form->SpeedButtonDodaj->click();
    const QList<QVariantList> rows = Stored("select ID, Kat1 from DOK_ITEMS where Nazwa = 'Akt notarialny'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1].toString(), kCategoryId);
    EXPECT_TRUE(Names().contains("Akt notarialny"));
    EXPECT_EQ(SelectedNames(), QStringList{"Akt notarialny"});
    // The id the database stored must also resolve in the model, so list, file and model agree.
    EXPECT_NE(gModel->Documents.FindById(rows[0][0].toString()), nullptr);
}

TEST_F(MainFormDocumentCommandsTest, DodajLeftWithoutSavingLeavesNoDocument) {
    const QStringList before = Names();
    const QString scan = SourceFile("skan.png");
    // Modified is cleared before closing, so the editor closes as unchanged after AddFileByPath
    // has already copied the scan in, which leaves four files.
    Scripted->OnModal<TDokariumItemForm>([&](TDokariumItemForm& editor) {
        EXPECT_TRUE(editor.AdvEditKat1->text().isEmpty());  // no category entry selected
        editor.AdvEditNazwa->setPlainText("Porzucony");
        editor.AddFileByPath(scan);
        editor.Modified = false;
        editor.ButtonZamknij->click();
    });
    Form->SpeedButtonDodaj->click();
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(Stored("select count(*) from DOK_ITEMS")[0][0].toInt(), 3);
    EXPECT_EQ(gModel->Documents.Count(), 3);
    // Added without any save attempt: the copy stays in the attachment folder.
    EXPECT_EQ(StoredFiles().size(), 4);
}

// Renaming the table makes the insert fail, so the editor stays open after the save attempt.
// Closing it with No to the close question then removes the copied scan, leaving only the three
// original files.
TEST_F(MainFormDocumentCommandsTest, DodajClosedAfterAFailedSaveDeletesTheFilesTheRecordListed) {
    const QString scan = SourceFile("skan.png");
    ExecuteInFile(Archive, "alter table DOK_ITEMS rename to DOK_ITEMS_GDZIE_INDZIEJ");
    Scripted->answers.push_back(2);  // the close question: No
    Scripted->OnModal<TDokariumItemForm>([&](TDokariumItemForm& editor) {
        editor.AdvEditNazwa->setPlainText("Nieudany");
        editor.AddFileByPath(scan);
        // AddFileByPath copies the file into the attachment folder at once, before any save.
        EXPECT_EQ(StoredFiles().size(), 4);
        editor.ButtonZapiszZamknij->click();  // refused by the database
        EXPECT_TRUE(editor.isVisible());
        editor.ButtonZamknij->click();
    });
    Form->SpeedButtonDodaj->click();
    EXPECT_EQ(StoredFiles(), QStringList({"{F1}.jpg", "{F2}.pdf", "{F3}.pdf"}));
    EXPECT_EQ(gModel->Documents.Count(), 3);
}

TEST_F(MainFormDocumentCommandsTest, EdytujNeedsASelectedRow) {
    // With no row selected, the only effect is the message asking for a document to be selected;
    // no dialog opens.
    Form->EdycjaDokumentu();
    EXPECT_EQ(Scripted->Messages(), QStringList{"Zaznacz dokument na liście!"});
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(MainFormDocumentCommandsTest, EdytujSavedUpdatesTheListAndThePlaces) {
    Select({"Polisa"});
    Scripted->OnModal<TDokariumItemForm>([](TDokariumItemForm& editor) {
        EXPECT_EQ(editor.AdvEditNazwa->toPlainText(), "Polisa");
        editor.AdvEditNazwa->setPlainText("Ubezpieczenie domu");
        editor.AdvComboBoxDokMiejsce->setEditText("Sopot");
        editor.ButtonZapiszZamknij->click();
    });
    // Double-clicking a cell of row 0 opens the editor; the editor's first check confirms that the
    // row holds Polisa.
    Form->ListViewItems->doubleClicked(Form->ListViewItems->model()->index(0, 2));
    EXPECT_TRUE(Names().contains("Ubezpieczenie domu"));
    EXPECT_EQ(SelectedNames(), QStringList{"Ubezpieczenie domu"});
    // A place typed into the editor joins the model's place list, and the unchanged priority 2
    // shows that the other fields survived the save.
    EXPECT_GE(gModel->Documents.Places.IndexOf("Sopot"), 0);
    EXPECT_EQ(Stored("select Nazwa, Priorytet from DOK_ITEMS where ID = '{D3}'"),
              QList<QVariantList>({{QString("Ubezpieczenie domu"), QString("2")}}));
}

// Answer 2 (No) leaves all three rows in place. Answer 1 (Yes) then deletes both selected
// documents and the three files their records list, which empties the attachment folder and the
// selection.
TEST_F(MainFormDocumentCommandsTest, UsunAsksOnceAndDeletesEverySelectedDocumentWithItsFiles) {
    Select({"Faktura", "Polisa"});
    Scripted->answers.push_back(2);
    Form->SpeedButtonUsun->click();
    EXPECT_EQ(Stored("select count(*) from DOK_ITEMS")[0][0].toInt(), 3);

    Scripted->answers.push_back(1);
    Form->SpeedButtonUsun->click();
    EXPECT_EQ(Scripted->Questions(),
              QStringList({"Czy usunąć wszystkie zaznaczone pozycje?", "Czy usunąć wszystkie zaznaczone pozycje?"}));
    // Only the last question's caption is checked.
    EXPECT_EQ(Scripted->shown.back().caption, "Pytanie?");
    EXPECT_EQ(Stored("select ID from DOK_ITEMS"), QList<QVariantList>({{QString("{D1}")}}));
    EXPECT_EQ(Names(), QStringList{"Umowa najmu"});
    EXPECT_TRUE(StoredFiles().isEmpty());
    EXPECT_TRUE(Form->SelectedDocuments().isEmpty());
}

TEST_F(MainFormDocumentCommandsTest, UsunWithNothingSelectedDoesNothing) {
    // Without a selection, not even the question appears.
    Form->SpeedButtonUsun->click();
    EXPECT_TRUE(Scripted->shown.empty());
}

// A single dropped file becomes a document with no question asked. Its name drops only the last
// extension: umowa.zlecenia.pdf keeps its inner dot. The stored file is a copy under a braced
// name, so the source stays.
TEST_F(MainFormDocumentCommandsTest, OneDroppedFileBecomesADocumentNamedAfterItWithoutAQuestion) {
    SelectCategoryEntry();
    const QString pdf = SourceFile("umowa.zlecenia.pdf");
    DropFiles(Form->ListViewItems->viewport(), {pdf});
    EXPECT_TRUE(Scripted->shown.empty());
    EXPECT_EQ(SelectedNames(), QStringList{"umowa.zlecenia"});
    const QList<QVariantList> rows = Stored("select Kat1, DOKUMENTY from DOK_ITEMS where Nazwa = 'umowa.zlecenia'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), kCategoryId);
    EXPECT_TRUE(rows[0][1].toString().startsWith("#DOK#$#umowa.zlecenia$#$#{"));
    EXPECT_EQ(StoredFiles().size(), 4);
    EXPECT_TRUE(QFile::exists(pdf));
}

// Three files: Yes one document named after the third, No three, Cancel none.
struct DropCase {
    // Answer queued for the question; 1 is Yes, 2 is No, 0 is Cancel.
    int answer;
    // Sorted names of the new documents.
    QStringList names;
    // Name expected to be selected afterwards, or null when nothing should be.
    const char* selected;
};

// Labels each parameter by its answer in test output.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << "answer " << c.answer;
}

class MainFormDropTest : public MainFormDocumentCommandsTest, public ::testing::WithParamInterface<DropCase> {};

// Three dropped files trigger exactly one question, and the queued answer decides how many
// documents result. Yes or No copies all three files, giving six in the folder; Cancel stores
// nothing, leaving the original three.
TEST_P(MainFormDropTest, ThreeDroppedFiles) {
    const DropCase& c = GetParam();
    const QStringList paths{SourceFile("a.pdf"), SourceFile("b.png"), SourceFile("c.txt")};
    Scripted->answers.push_back(c.answer);
    DropFiles(Form->ListViewItems->viewport(), paths);
    EXPECT_EQ(Scripted->Questions(), QStringList{"Czy chcesz dodać wszystkie pliki do jednego nowego dokumentu?"});
    EXPECT_EQ(Scripted->shown[0].caption, "Pytanie");
    QStringList stored;
    for (const QVariantList& row : Stored("select Nazwa from DOK_ITEMS where ID not in ('{D1}', '{D2}', '{D3}')"))
        stored << row[0].toString();
    stored.sort();
    EXPECT_EQ(stored, c.names);
    EXPECT_EQ(gModel->Documents.Count(), 3 + c.names.size());
    EXPECT_EQ(SelectedNames(), c.selected ? QStringList{c.selected} : QStringList{});
    EXPECT_EQ(StoredFiles().size(), c.answer == 0 ? 3 : 6);
}

INSTANTIATE_TEST_SUITE_P(Answers, MainFormDropTest,
                         ::testing::Values(DropCase{1, {"c"}, "c"}, DropCase{2, {"a", "b", "c"}, "c"},
                                           DropCase{0, {}, nullptr}));

// With Yes, one of the three files goes to the document's Photos and the other two to its Files.
TEST_F(MainFormDocumentCommandsTest, YesPutsEveryDroppedFileIntoOneDocument) {
    Scripted->answers.push_back(1);
    DropFiles(Form->ListViewItems->viewport(), {SourceFile("a.pdf"), SourceFile("b.png"), SourceFile("c.txt")});
    const _DA_Item* document = Form->SelectedDocuments().value(0);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Photos.Count(), 1);
    EXPECT_EQ(document->Files.Count(), 2);
}

TEST_F(MainFormDocumentCommandsTest, ADroppedFileTheDatabaseRefusesIsNotListedAndIsReportedOnce) {
    // The trigger aborts every insert whose name is not dobry, so answering No (one document per
    // file) makes two of the three inserts fail.
    ExecuteInFile(Archive,
                  "create trigger odmowa before insert on DOK_ITEMS when NEW.Nazwa <> 'dobry'"
                  " begin select raise(abort, 'nie'); end;");
    Scripted->answers.push_back(2);
    DropFiles(Form->ListViewItems->viewport(), {SourceFile("zly.pdf"), SourceFile("dobry.pdf"), SourceFile("x.pdf")});
    // Once, with the reason: the database refused the record (its trigger's
    // words are not the program's to show).
    EXPECT_EQ(Scripted->Messages(),
              QStringList{"Wystąpił błąd podczas zapisu do bazy danych (baza danych odrzuciła zapis)"});
    EXPECT_EQ(Names(), QStringList({"dobry", "Faktura", "Polisa", "Umowa najmu"}));
    EXPECT_EQ(SelectedNames(), QStringList{"dobry"});
    // Only dobry's copy is added to the three originals.
    EXPECT_EQ(StoredFiles().size(), 4);  // the refused documents' copies are gone
}

TEST_F(MainFormDocumentCommandsTest, FilesDroppedOnTheOpenEditorGoToTheDocumentOnly) {
    Select({"Polisa"});
    // Files dropped on the editor's number field go to the editor's own lists. Polisa's one file
    // plus aneks.pdf makes two Files, and zdjecie.jpg makes one Photo. The field's text stays
    // empty.
    Scripted->OnModal<TDokariumItemForm>([this](TDokariumItemForm& editor) {
        DropFiles(editor.AdvEditDokNumer, {SourceFile("aneks.pdf"), SourceFile("zdjecie.jpg")});
        EXPECT_EQ(editor.Files.Count(), 2);
        EXPECT_EQ(editor.Photos.Count(), 1);
        // The list behind the editor takes no files meanwhile.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(SourceFile("inny.pdf"))});
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event starts out ignored, so isAccepted afterwards shows whether the list took the
        // drop. Sending it directly bypasses the modal editor.
        drop.ignore();
        QApplication::sendEvent(Form->ListViewItems->viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_TRUE(editor.AdvEditDokNumer->text().isEmpty());
        editor.ButtonZapiszZamknij->click();
    });
    Form->EdycjaDokumentu();
    // Saving adds the dropped files to the document without a question or a new document.
    EXPECT_TRUE(Scripted->Questions().isEmpty());
    EXPECT_EQ(gModel->Documents.Count(), 3);
    EXPECT_EQ(gModel->Documents.FindById("{D3}")->Files.Count(), 2);
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(MainFormDocumentCommandsTest, ZakonczClosesTheWindowAndWritesTheSettings) {
    QFile::remove(SettingsFile());
    // The window is shown first so the check that it is no longer visible means something. The
    // settings file is removed beforehand, so the archive path read back must have been written by
    // this close.
    Form->show();
    Form->Koniec1->trigger();
    EXPECT_FALSE(Form->isVisible());
    IniFile settings(SettingsFile());
    EXPECT_EQ(settings.ReadString("Baza", "Plik", ""), Archive);
}

}  // namespace
