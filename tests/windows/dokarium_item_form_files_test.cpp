/*
 * Drives the document editor's files tab as a user would: adding, editing and removing files, the
 * list's column widths, dropping files on the window, opening files, the row buttons, stored names
 * that point outside the attachment folder, and the mail menu's attachment choices. Edit opens the
 * document, clears Saved and runs the editor modally, switching to the files tab and letting
 * events run before the handler acts. StoredFile writes a small file into FilesFolder and returns
 * its list entry; Row, RowButtonsEnabled and SelectRows read the table's cells and buttons and set
 * its selection. Scripted answers, file lists and modal handlers are queued before the action that
 * uses them.
 */
#include "windows/dokarium_item_form.h"

#include "data/document.h"
#include "data/program_settings.h"
#include "support/fixed_today.h"
#include "support/gui/archive_program_fixture.h"
#include "support/stand_in_opener.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/paint_box.h"
#include "windows/form_plik_info.h"
#include "windows/menu_mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Form = TDokariumItemForm;

class EditorFilesTest : public ArchiveProgramFixture {
protected:
    void Edit(_DA_Item& document, std::function<void(Form&)> handler) {
        DokariumItemForm->OpenDocument(&document);
        DokariumItemForm->Saved = false;
        Scripted->OnModal<Form>([handler = std::move(handler)](Form& form) {
            form.PageControl1->setCurrentWidget(form.TabSheetSkany);
            // Lets the tab switch take effect, so the list is laid out before the handler measures
            // widths or clicks on cells.
            QCoreApplication::processEvents();
            handler(form);
        });
        ui().RunModal(DokariumItemForm);
    }

    // A file already in the attachment folder, as an entry of the files list.
    P_DocFile StoredFile(const QString& storedName, const QString& displayName, bool onDisk = true) {
        // Only a PDF header is written, which is enough for the file to exist on disk; with onDisk
        // false the entry names a file that is absent.
        if (onDisk) {
            QFile file(FilesFolder + storedName);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }
        P_DocFile entry;
        entry.StoredName = storedName;
        entry.DisplayName = displayName;
        entry.DateText = "01-02-2020";
        return entry;
    }

    static QStringList Row(const Form& form, int row) {
        QStringList cells;
        // Column 0 is hidden, so the cells read are columns 1 to 3: date, name and full path.
        for (int column = 1; column < 4; ++column) cells << form.AdvListViewDokumenty->item(row, column)->text();
        return cells;
    }

    static bool RowButtonsEnabled(const Form& form) {
        return form.SpeedButtondokEdytuj->isEnabled() && form.SpeedButtonDokPodglad->isEnabled() &&
               form.SpeedButtonDokUsun->isEnabled();
    }

    static void SelectRows(Form& form, std::initializer_list<int> rows) {
        form.AdvListViewDokumenty->clearSelection();
        // Each row is added to the selection through its column-1 index with the Rows flag; the
        // order given does not change what the editor treats as first, so {2, 1} still makes row 1
        // the first selected row.
        for (int row : rows)
            form.AdvListViewDokumenty->selectionModel()->select(
                form.AdvListViewDokumenty->model()->index(row, 1),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(EditorFilesTest, FilesAreAddedEditedAndRemoved) {
    _DA_Item document;
    document.Files.Add(StoredFile("{0}.pdf", "stary"));
    // Today is fixed, so the rows added below carry the date "31-12-2030".
    const FixedToday fixed(QDate(2030, 12, 31));
    const QString today = QStringLiteral("31-12-2030");
    // The open dialog's next answer is two files; their rows show the names without extensions,
    // "umowa" and "notatka".
    Scripted->files.push_back({SourceFile("umowa.pdf"), SourceFile("notatka.txt")});
    Scripted->answers = {2, 1, 2};  // keep, remove, then no saving on close
    Edit(document, [&](Form& form) {
        QTableWidget* list = form.AdvListViewDokumenty;
        EXPECT_TRUE(list->isColumnHidden(0));
        EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Data");
        EXPECT_EQ(list->horizontalHeaderItem(2)->text(), "Nazwa");
        EXPECT_EQ(list->horizontalHeaderItem(3)->text(), "Plik");
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(Row(form, 0), QStringList({"01-02-2020", "stary", FilesFolder + "{0}.pdf"}));
        EXPECT_FALSE(RowButtonsEnabled(form));

        form.SpeedButtonDokDodaj->click();
        ASSERT_EQ(form.Files.Count(), 3);
        ASSERT_EQ(list->rowCount(), 3);
        EXPECT_EQ(Row(form, 1), QStringList({today, "umowa", form.Files.Item(1)->FullPath()}));
        EXPECT_EQ(Row(form, 2), QStringList({today, "notatka", form.Files.Item(2)->FullPath()}));
        EXPECT_TRUE(QFile::exists(form.Files.Item(2)->FullPath()));
        // Two rows were added, at 1 and 2; the selection ends on the last one added, row 2.
        EXPECT_EQ(form.FirstSelectedFileRow(), 2);  // the last row
        EXPECT_TRUE(RowButtonsEnabled(form));
        EXPECT_EQ(form.PageControl1->tabText(1), "Pliki (3)");
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());
        // A file already stored is drawn with background (255, 255, 253), and one added in this
        // session with (255, 255, 225).
        EXPECT_EQ(list->item(0, 1)->background().color(), QColor(255, 255, 253));
        EXPECT_EQ(list->item(1, 1)->background().color(), QColor(255, 255, 225));

        Scripted->OnModal<TFormPlikInfo>([](TFormPlikInfo& info) {
            EXPECT_EQ(info.AdvEditNazwa->text(), "umowa");
            info.AdvEditNazwa->setText("Umowa najmu");
            info.AdvEditData->setText("05-06-2021");
            info.Button1->click();
        });
        // Rows 2 and 1 are selected; the info dialog edits row 1, the lowest selected, which is
        // why the name it shows is "umowa".
        SelectRows(form, {2, 1});
        form.SpeedButtondokEdytuj->click();
        EXPECT_EQ(form.Files.Item(1)->DisplayName, "Umowa najmu");
        EXPECT_EQ(Row(form, 1), QStringList({"05-06-2021", "Umowa najmu", form.Files.Item(1)->FullPath()}));

        // The path is taken before removal, so it can be checked afterwards that removing the
        // entry leaves the file on disk.
        const QString removed = form.Files.Item(1)->FullPath();
        form.SpeedButtonDokUsun->click();  // No
        EXPECT_EQ(form.Files.Count(), 3);
        form.SpeedButtonDokUsun->click();  // Yes: the first selected row only
        ASSERT_EQ(form.Files.Count(), 2);
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(form.Files.Item(1)->DisplayName, "notatka");
        EXPECT_EQ(Row(form, 1)[1], "notatka");
        // The former row 2 moved up to row 1 and keeps the colour of a file added in this session.
        EXPECT_EQ(list->item(1, 1)->background().color(), QColor(255, 255, 225));
        EXPECT_TRUE(QFile::exists(removed));
        EXPECT_EQ(form.PageControl1->tabText(1), "Pliki (2)");
    });
    EXPECT_EQ(document.Files.Count(), 1);  // nothing reaches the record without a save
}

// What a cell needs to show its text whole, as the list's own delegate
// measures it with the list's font.
int CellNeeds(const QTableWidget* list, int row, int column) {
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    return list->itemDelegate()->sizeHint(option, list->model()->index(row, column)).width();
}

TEST_F(EditorFilesTest, TheDateAndPathShowWholeWithTheirCaptionsAndTheNameTakesTheRest) {
    _DA_Item document;
    // Short stored names: the paths (in the test's temporary folder) fit.
    document.Files.Add(StoredFile("{1}.pdf", "Umowa najmu garażu"));
    document.Files.Add(StoredFile("{2}.pdf", "Aneks"));
    Edit(document, [&](Form& form) {
        QTableWidget* list = form.AdvListViewDokumenty;
        QHeaderView* header = list->horizontalHeader();
        const int shown = list->viewport()->width();
        // The check below needs all three cells to fit side by side; a long temporary folder path
        // would make it fail for a reason outside the editor, hence the message.
        ASSERT_LT(CellNeeds(list, 0, 1) + CellNeeds(list, 0, 2) + CellNeeds(list, 0, 3), shown)
            << "the temporary folder's path is too long for this check";
        for (int column = 1; column < 4; ++column) {
            // A column at least as wide as its header's size hint shows its caption whole.
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;  // the caption
            for (int row = 0; row < 2; ++row) EXPECT_GE(list->columnWidth(column), CellNeeds(list, row, column));
        }
        // The paths end within the list, and the name has the rest of it.
        EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3), shown);
        // The three visible columns fill the viewport exactly, with no horizontal scrolling, so
        // the name column took what the date and the path left.
        EXPECT_EQ(list->columnWidth(1) + list->columnWidth(2) + list->columnWidth(3), shown);
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

        // A path longer than the list: the name keeps what it shows, and the
        // path's caption stands where the path begins, in view.
        form.Files.Item(0)->StoredName = QString(120, QLatin1Char('x')) + ".pdf";
        // The rows are filled again with the long name, and events run, so the column widths are
        // set anew.
        form.FillFileRows(-1);
        QApplication::processEvents();
        EXPECT_GE(list->columnWidth(2), CellNeeds(list, 0, 2));
        EXPECT_GE(list->columnWidth(3), CellNeeds(list, 0, 3));
        // Rather than cut the path short, the list now scrolls sideways.
        EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
        // The path caption is aligned left, so it starts where the path starts, and its hint fits
        // within the visible width.
        EXPECT_EQ(
            header->model()->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
        EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSizeHint(3), shown);
    });
}

TEST_F(EditorFilesTest, FilesDroppedOnTheEditorGoToTheirTabs) {
    _DA_Item document;
    Scripted->answers = {2};
    Edit(document, [&](Form& form) {
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(SourcePicture("skan.PNG", 0xFF336699)),
                         QUrl::fromLocalFile(SourceFile("faktura.pdf"))});
        // The enter event must be accepted for the drop to count; both events go straight to the
        // editor window at (100, 100).
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        // The picture, even with an upper-case .PNG extension, goes to the photos, and the PDF
        // goes to the files list; a dropped file's date cell is empty.
        ASSERT_EQ(form.Photos.Count(), 1);
        ASSERT_EQ(form.AdvListViewDokumenty->rowCount(), 1);
        EXPECT_EQ(Row(form, 0)[0], "");
        EXPECT_EQ(Row(form, 0)[1], "faktura");
        // One photo makes the strip 40 pixels wider than its height: 2 * 20 + StripHeight().
        EXPECT_EQ(form.PaintBoxImage->width(), 2 * 20 + form.StripHeight());
        EXPECT_EQ(form.PageControl1->tabText(1), "Pliki (1)");
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (1)");
    });
}

TEST_F(EditorFilesTest, ViewingAFileOpensItWithTheRightProgram) {
    _DA_Item document;
    document.Files.Add(StoredFile("{brak}.pdf", "brak", false));
    document.Files.Add(StoredFile("{1}.pdf", "dokument"));
    document.Files.Add(StoredFile("{2}.txt", "tekst"));
    StandInOpener viewer;
    StandInOpener desktop;
    Edit(document, [&](Form& form) {
        SelectRows(form, {0});
        form.SpeedButtonDokPodglad->click();
        // A missing file is reported with its full path, and nothing is opened.
        EXPECT_EQ(Scripted->Messages(), QStringList{"Brak pliku na dysku:\n\n" + FilesFolder + "{brak}.pdf"});

        // With a PDF viewer path set, viewing a PDF runs that program with the file's path as its
        // only argument.
        gPdfViewerPath = viewer.ScriptPath();
        SelectRows(form, {1});
        form.SpeedButtonDokPodglad->click();
        auto calls = viewer.WaitForCalls(1);
        ASSERT_TRUE(calls);
        EXPECT_EQ(calls->back(), QStringList{FilesFolder + "{1}.pdf"});

        // With the viewer path cleared, the double click below opens the file through the
        // desktop's opener instead.
        gPdfViewerPath.clear();
        const QRect cell = form.AdvListViewDokumenty->visualItemRect(form.AdvListViewDokumenty->item(1, 2));
        // A double click is a click followed by a second press.
        QTest::mouseClick(form.AdvListViewDokumenty->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(form.AdvListViewDokumenty->viewport(), Qt::LeftButton, {}, cell.center());
        calls = desktop.WaitForCalls(1);
        ASSERT_TRUE(calls);
        EXPECT_EQ(calls->back(), QStringList{FilesFolder + "{1}.pdf"});
    });
    // Within 300 ms no second call reaches the viewer: after its path was cleared, the double
    // click went elsewhere.
    EXPECT_EQ(viewer.WaitForCalls(2, 300), std::nullopt);
}

TEST_F(EditorFilesTest, TheRowButtonsFollowWhetherTheClickSelectedOrDeselectedARow) {
    _DA_Item document;
    document.Files.Add(StoredFile("{1}.pdf", "pierwszy"));
    document.Files.Add(StoredFile("{2}.pdf", "drugi"));
    Edit(document, [&](Form& form) {
        const auto click = [&form](int row, Qt::KeyboardModifiers keys) {
            const QRect cell = form.AdvListViewDokumenty->visualItemRect(form.AdvListViewDokumenty->item(row, 2));
            QTest::mouseClick(form.AdvListViewDokumenty->viewport(), Qt::LeftButton, keys, cell.center());
        };
        EXPECT_FALSE(form.SpeedButtondokEdytuj->isEnabled());
        click(0, Qt::NoModifier);
        click(1, Qt::ControlModifier);
        EXPECT_TRUE(RowButtonsEnabled(form));
        // Ctrl+click deselects the second row; the first stays selected.
        click(1, Qt::ControlModifier);
        EXPECT_EQ(form.FirstSelectedFileRow(), 0);
        // The buttons go off although row 0 stays selected: they follow whether the last click
        // selected or deselected a row, not whether any row is selected.
        EXPECT_FALSE(form.SpeedButtondokEdytuj->isEnabled());
        EXPECT_FALSE(form.SpeedButtonDokPodglad->isEnabled());
        EXPECT_FALSE(form.SpeedButtonDokUsun->isEnabled());
        click(1, Qt::ControlModifier);
        EXPECT_TRUE(RowButtonsEnabled(form));
    });
}

// Three stored names lead outside the attachment folder: a relative path with "..", an absolute
// path to a real file, and ".." alone. None is shown, each view reports the missing-file message
// without a path, nothing is opened, and the outside file survives.
TEST_F(EditorFilesTest, AStoredNameThatLeavesTheAttachmentFolderIsAMissingFile) {
    const QString outside = SourceFile("tajne.pdf");
    _DA_Item document;
    for (const QString& name : {QString("../zrodla/tajne.pdf"), outside, QString("..")})
        document.Files.Add(StoredFile(name, "obcy", false));
    StandInOpener desktop;
    Edit(document, [&](Form& form) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(Row(form, row)[2], "") << row;  // no path to it is shown
            SelectRows(form, {row});
            form.SpeedButtonDokPodglad->click();
        }
    });
    // The message ends after the blank line: no path is appended for a name that leaves the
    // folder.
    EXPECT_EQ(Scripted->Messages(), QStringList(3, "Brak pliku na dysku:\n\n"));
    EXPECT_EQ(desktop.WaitForCalls(1, 300), std::nullopt);
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(EditorFilesTest, MailAttachmentsFollowTheMenuItem) {
    _DA_Item document;
    for (const char* name : {"{a}.pdf", "{b}.pdf", "{c}.pdf"}) document.Files.Add(StoredFile(name, name));
    // The photos need not exist on disk, since only their stored names are compared.
    for (const char* name : {"{p}.png", "{q}.png", "{r}.png"}) document.Photos.Add(StoredFile(name, name, false));
    Edit(document, [&](Form& form) {
        form.Photos.Select(2);
        form.Photos.Select(0);
        // Photos 2 and 0 and file rows 2 and 0 are selected, each in reverse order, to show that
        // the attachments keep list order.
        SelectRows(form, {2, 0});
        const auto names = [](const P_DocFiles& files) {
            QStringList list;
            for (const P_DocFile& file : files.Items) list << file.StoredName;
            return list;
        };
        struct Case {
            int tag;
            QStringList documents;
            QStringList photos;
        };
        // Tag 2 gives every file and photo, tag 3 only the selected ones in list order, and tag 1
        // none; these are the data values of the three mail menu actions checked below.
        const Case cases[] = {
            {2, {"{a}.pdf", "{b}.pdf", "{c}.pdf"}, {"{p}.png", "{q}.png", "{r}.png"}},
            {3, {"{a}.pdf", "{c}.pdf"}, {"{p}.png", "{r}.png"}},
            {1, {}, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tag);
            const Form::MailAttachments mail = form.PrepareMailAttachments(c.tag);
            EXPECT_EQ(names(mail.Documents), c.documents);
            EXPECT_EQ(names(mail.Photos), c.photos);
        }

        QStringList offered;
        // The hook records each action's text, without its mnemonic, together with its data, and
        // returns nullptr so that no action is chosen.
        Scripted->menus.push_back([&offered](QMenu* menu) -> QAction* {
            for (QAction* action : menu->actions())
                offered << WithoutMnemonic(action->text()) + "=" + action->data().toString();
            return nullptr;
        });
        form.ButtonMail->click();
        EXPECT_EQ(offered, QStringList({"Dołącz wszystkie dokumenty i skany/zdjęcia=2",
                                        "Dołącz tylko zaznaczone dokumenty lub skany/zdjęcia=3",
                                        "Wiadomość bez załączników=1"}));
    });
}

}  // namespace
