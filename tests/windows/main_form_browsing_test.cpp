/*
 * Tests the main window's document list and filter tree over real archive files made by
 * MainFormFixture. The tests cover browsing, sorting, selection-driven commands, delayed search,
 * column widths on small and large windows, and the wait cursor during reloads. Each fixture
 * writes SQL rows into a new archive in SetUp and starts the form with it. Tests act on the tree,
 * the breadcrumb label, the search box and the list view, then read back the list's model,
 * gModel's filter and the enabled state of the toolbar buttons. Three fixtures share the file: a
 * four-document archive, one with long names for column widths, and a 12 000-row one.
 */
#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "main_form_fixture.h"
#include "support/gui/layout_faults.h"
#include "support/gui/selection_look.h"
#include "support/gui/window_keys.h"
#include "windows/document_list_model.h"
#include "windows/program_images.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Id of the only category, used both in the inserted rows and in SelectedCategoryId checks.
const QString kCategoryId = "{C0000000-0000-0000-0000-000000000001}";

// Four documents (by name: Akt, Faktura, Polisa, Umowa) and one category.
QString archiveRows() {
    // Faktura prąd and Polisa OC share priority '0', so one priority node lists both. Only Akt
    // notarialny has Ulubione set to 1, and only Umowa najmu is in the category.
    return QStringLiteral(
               "INSERT INTO DOK_KATEGORIE (ID, NAZWA, SLOWA_KLUCZOWE) VALUES ('%1', 'Dom', '');"
               "INSERT INTO DOK_ITEMS (ID, Nazwa, Data, Priorytet, Kat1, Ulubione, WAZNOSC_TYP, DATE_INSERT) VALUES "
               "('{D1}', 'Umowa najmu', '2020-01-05', '1', '%1', 0, 0, '2020-01-05'),"
               "('{D2}', 'Polisa OC', '2015-03-01', '0', '', 0, 0, '2015-03-02'),"
               "('{D3}', 'Faktura prąd', '2019-07-01', '0', '', 0, 0, '2019-07-01'),"
               "('{D4}', 'Akt notarialny', '2010-01-01', '2', '', 1, 0, '2010-01-01');")
        .arg(kCategoryId);
}

class MainFormBrowsingTest : public MainFormFixture {
protected:
    // Model is read after StartWith, so it is the list view's model for this archive.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        Archive = MakeArchive("archiwum.dkf", archiveRows());
        StartWith(Archive);
        Model = Form->ListViewItems->model();
    }

    // The names shown, in list order.
    QStringList Names() const {
        QStringList names;
        // Column 2 holds the document name.
        for (int row = 0; row < Model->rowCount(); ++row) names << Model->index(row, 2).data().toString();
        return names;
    }
    QList<int> SelectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : Form->ListViewItems->selectionModel()->selectedRows()) rows << index.row();
        // Sorted so the comparison does not depend on the order in which selectedRows returns
        // them.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void Select(int row, QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect) {
        // Rows is added to whatever flags are given, so ClearAndSelect, Select and Deselect all
        // act on the whole row.
        Form->ListViewItems->selectionModel()->select(Model->index(row, 0), how | QItemSelectionModel::Rows);
    }
    QTreeWidgetItem* Node(const QString& caption) const {
        // Tree captions end with a space, so the search adds one; MatchRecursive also finds
        // entries under their groups.
        const auto found = Form->TreeViewKat->findItems(caption + " ", Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The header picture of a column, as an image (null when none).
    QImage HeaderPicture(int column) const {
        const QIcon icon = Model->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
        // Drawn at 16 by 16 and converted to ARGB32, so it can be compared pixel for pixel with
        // Picture.
        return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // A program image by index in the same format, for comparing with header and button icons.
    static QImage Picture(int index) { return ProgramImage(index).toImage().convertToFormat(QImage::Format_ARGB32); }
    bool SelectionCommandsEnabled() const {
        // True only when all five commands are on. SelectionCommandsDisabled needs all five off,
        // so a mixed state fails both checks.
        return Form->SpeedButtonEdytuj->isEnabled() && Form->SpeedButtonPDF->isEnabled() &&
               Form->SpeedButtonPDFZdjecia->isEnabled() && Form->SpeedButtonEdytujM->isEnabled() &&
               Form->SpeedButtonPDFM->isEnabled();
    }
    bool SelectionCommandsDisabled() const {
        return !Form->SpeedButtonEdytuj->isEnabled() && !Form->SpeedButtonPDF->isEnabled() &&
               !Form->SpeedButtonPDFZdjecia->isEnabled() && !Form->SpeedButtonEdytujM->isEnabled() &&
               !Form->SpeedButtonPDFM->isEnabled();
    }
    // Both delete controls must be on.
    bool DeleteEnabled() const { return Form->SpeedButtonUsun->isEnabled() && Form->SpeedButtonUsunM->isEnabled(); }

    QString Archive;
    QAbstractItemModel* Model = nullptr;
};

// At start the list is sorted by name, A to Z. Only the name header carries a picture, nothing is
// selected and no tree node is current.
TEST_F(MainFormBrowsingTest, StartShowsEveryDocumentByNameWithNothingSelected) {
    EXPECT_EQ(Names(), QStringList({"Akt notarialny", "Faktura prąd", "Polisa OC", "Umowa najmu"}));
    EXPECT_EQ(HeaderPicture(2), Picture(13));
    for (int column : {0, 1, 3, 9}) EXPECT_TRUE(HeaderPicture(column).isNull()) << column;
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_EQ(Form->TreeViewKat->currentItem(), nullptr);
    EXPECT_EQ(Form->HTMLabelHomeLabel->text(), "");
    EXPECT_TRUE(SelectionCommandsDisabled());
    EXPECT_FALSE(DeleteEnabled());
    EXPECT_TRUE(Form->ListViewItems->viewport()->acceptDrops());
}

TEST_F(MainFormBrowsingTest, TabRunsFromTheTreeThroughTheToolbarToTheListAndBack) {
    Form->show();
    Form->TreeViewKat->setFocus();
    // "Edytuj", "Usuń", "Opis" and "Zdjęcia" wait for a selected row.
    EXPECT_EQ(NamesOf(TabCycle(Form)), QStringList({"SpeedButton2", "SpeedButtonDodaj", "SpeedButton1",
                                                    "ButtonedEditFiltr", "SpeedButton3", "ListViewItems"}));
    // The backward cycle must be the forward one exactly reversed, starting from the list.
    EXPECT_EQ(NamesOf(TabCycle(Form, true)), QStringList({"ListViewItems", "SpeedButton3", "ButtonedEditFiltr",
                                                          "SpeedButton1", "SpeedButtonDodaj", "SpeedButton2"}));
}

TEST_F(MainFormBrowsingTest, TheSelectedRowIsReadableInTheTreeAndTheListWithTheWindowActiveOrNot) {
    Form->show();
    QWidget elsewhere;  // takes the activation away
    elsewhere.show();
    // Each of the two views is measured twice, with the main window active and with the other
    // window active, so the inactive selection colours must stay readable too.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(Form->ListViewItems), static_cast<QAbstractItemView*>(Form->TreeViewKat)})
        for (const bool active : {true, false}) {
            SCOPED_TRACE((view->objectName() + (active ? " (active)" : " (inactive)")).toStdString());
            QApplication::setActiveWindow(active ? static_cast<QWidget*>(Form) : &elsewhere);
            const SelectedRowLook look = MeasureSelectedRow(view);
            EXPECT_GE(look.TextContrast, 3.0);
            EXPECT_GE(look.BackgroundDifference, 40);
        }
}

// Expected captions and widths per column: -1 marks Nazwa, whose width stretches, and 0 marks the
// hidden column 0; neither is checked for width.
TEST_F(MainFormBrowsingTest, RowsShowTheirColumnsAlignedAndInAlternatingColours) {
    const QStringList headers = {"",        "LP",    "Nazwa",   "Kategoria", "Dotyczy osób", "Dotyczy obiektów",
                                 "Ważność", "Pliki", "Zdjęcia", "Data wpisu"};
    const QList<int> widths = {0, 40, -1, 140, 140, 140, 95, 60, 70, 100};
    ASSERT_EQ(Model->columnCount(), 10);
    for (int column = 0; column < 10; ++column) {
        EXPECT_EQ(Model->headerData(column, Qt::Horizontal).toString(), headers[column]);
        if (widths[column] > 0) {
            EXPECT_EQ(Form->ListViewItems->columnWidth(column), widths[column]) << column;
        }
    }
    EXPECT_TRUE(Form->ListViewItems->isColumnHidden(0));

    // Row 3: "Umowa najmu" in the category "Dom".
    const QStringList cells = {"", "4", "Umowa najmu", "Dom", "", "", "nd.", "0", "0", "2020-01-05"};
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(Model->index(3, column).data().toString(), cells[column]) << column;
    auto alignment = [&](int column) {
        return Qt::Alignment(Model->index(0, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(1), Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignLeft);
    EXPECT_EQ(alignment(7), Qt::AlignHCenter);
    EXPECT_EQ(alignment(9), Qt::AlignRight);
    // Row backgrounds alternate by row, so row 0 and row 1 get different colours.
    EXPECT_EQ(Model->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 253));
    EXPECT_EQ(Model->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 225));
}

TEST_F(MainFormBrowsingTest, AGroupHandsTheSelectionToItsFirstEntryAndFiltersTheList) {
    // A list row is selected first, so the test can see that choosing a group clears the selection
    // and turns the selection commands off.
    Select(0);
    Form->TreeViewKat->setCurrentItem(Node("Priorytet"));
    EXPECT_EQ(Form->TreeViewKat->currentItem(), Node("Wysoki"));
    EXPECT_EQ(Names(), QStringList({"Faktura prąd", "Polisa OC"}));
    // The breadcrumb's link for the group uses its id from gModel's tree, so the expected HTML is
    // built with that id.
    const int priorityId = gModel->Tree.FindById(Form->EntryOfNode(Node("Priorytet"))->Id)->Id;
    EXPECT_EQ(Form->HTMLabelHomeLabel->text(),
              QString("<a href=\"open_0\">[Wybierz]</a> | Priorytet <a href=\"open_%1\"><IMG src=\"idx:0\"></a> | "
                      "Wysoki")
                  .arg(priorityId));
    EXPECT_TRUE(SelectedRows().isEmpty());
    EXPECT_TRUE(SelectionCommandsDisabled());

    // Groups without entries are selected themselves.
    Form->TreeViewKat->setCurrentItem(Node("Ulubione"));
    EXPECT_EQ(Form->TreeViewKat->currentItem(), Node("Ulubione"));
    EXPECT_EQ(Names(), QStringList({"Akt notarialny"}));

    // Kategoria hands over to its first entry, the any-category node, whose SelectedCategoryId is
    // empty; the Dom node gives kCategoryId.
    Form->TreeViewKat->setCurrentItem(Node("Kategoria"));
    EXPECT_EQ(Form->TreeViewKat->currentItem(), Node("- dowolna kategoria -"));
    EXPECT_EQ(Form->SelectedCategoryId(), "");
    Form->TreeViewKat->setCurrentItem(Node("Dom"));
    EXPECT_EQ(Names(), QStringList({"Umowa najmu"}));
    EXPECT_EQ(Form->SelectedCategoryId(), kCategoryId);
}

// A real mouse click and a real arrow key must leave the handed-over node both current and
// selected, not only current.
TEST_F(MainFormBrowsingTest, TheHighlightedNodeIsTheOneTheListIsFilteredByForMouseAndKeys) {
    Form->show();
    QTreeWidget* tree = Form->TreeViewKat;
    const QRect group = tree->visualItemRect(Node("Priorytet"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, group.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->currentItem(), Node("Wysoki"));
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>({Node("Wysoki")}));
    EXPECT_EQ(Names(), QStringList({"Faktura prąd", "Polisa OC"}));

    // From "Ulubione" the down arrow meets "Kategoria", which hands over.
    tree->setCurrentItem(Node("Ulubione"));
    tree->setFocus();
    PressKeyInWindow(Form, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->currentItem(), Node("- dowolna kategoria -"));
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>({Node("- dowolna kategoria -")}));
}

TEST_F(MainFormBrowsingTest, BreadcrumbLinksOpenTheEntriesOfTheirGroupAsAMenu) {
    Form->TreeViewKat->setCurrentItem(Node("Wysoki"));

    QStringList offered;
    // Each queued callback receives the menu the program opens and returns the action to choose.
    // The open_0 link offers every group in tree order.
    Scripted->menus.push_back([&](QMenu* menu) -> QAction* {
        for (QAction* action : menu->actions()) offered << action->text();
        return menu->actions().at(1);  // "Ulubione"
    });
    Form->HTMLabelHomeLabel->linkActivated("open_0");
    EXPECT_EQ(offered, QStringList({"Wszystkie dokumenty", "Ulubione", "Kategoria", "Priorytet", "Pliki",
                                    "Zdjęcia/Skany", "Osoby", "Obiekty", "Ważność"}));
    EXPECT_EQ(Form->TreeViewKat->currentItem(), Node("Ulubione"));
    EXPECT_EQ(Names(), QStringList({"Akt notarialny"}));

    // A group's marker offers its entries; choosing one selects it.
    const int priorityId = Form->EntryOfNode(Node("Priorytet"))->Id;
    offered.clear();
    Scripted->menus.push_back([&](QMenu* menu) -> QAction* {
        for (QAction* action : menu->actions()) offered << action->text();
        return menu->actions().at(2);  // "Niski"
    });
    // Called directly with the group's id; its menu lists the group's entries in tree order, and
    // choosing the third makes that node current.
    Form->HTMLabelHomeLabelAnchorClick(QString("open_%1").arg(priorityId));
    EXPECT_EQ(offered, QStringList({"Wysoki", "Normalny", "Niski"}));
    EXPECT_EQ(Form->TreeViewKat->currentItem(), Node("Niski"));

    // An id that is not a number: an empty menu.
    Scripted->menus.push_back([&](QMenu* menu) -> QAction* {
        EXPECT_TRUE(menu->actions().isEmpty());
        return nullptr;
    });
    // With no number after open_, the menu opens with no actions.
    Form->HTMLabelHomeLabelAnchorClick("open_x");
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Clicking the name header twice reverses the order and back, swapping its picture between images
// 14 and 13. The selected document stays selected at its new row: Faktura prąd moves from row 1 to
// row 2 and back.
TEST_F(MainFormBrowsingTest, HeaderClicksSortKeepTheSelectedDocumentAndIgnoreLp) {
    QHeaderView* header = Form->ListViewItems->horizontalHeader();
    Select(1);  // "Faktura prąd"
    emit header->sectionClicked(2);
    EXPECT_EQ(Names(), QStringList({"Umowa najmu", "Polisa OC", "Faktura prąd", "Akt notarialny"}));
    EXPECT_EQ(HeaderPicture(2), Picture(14));
    EXPECT_EQ(SelectedRows(), QList<int>({2}));
    EXPECT_TRUE(SelectionCommandsEnabled());

    emit header->sectionClicked(2);
    EXPECT_EQ(Names(), QStringList({"Akt notarialny", "Faktura prąd", "Polisa OC", "Umowa najmu"}));
    EXPECT_EQ(HeaderPicture(2), Picture(13));
    EXPECT_EQ(SelectedRows(), QList<int>({1}));

    // Sorting by DATE_INSERT (2010-01-01, 2015-03-02, 2019-07-01, 2020-01-05) gives Akt, Polisa,
    // Faktura, Umowa. The picture moves to column 9, and column 9 is stored as SortKey 8.
    emit header->sectionClicked(9);  // "Data wpisu"
    EXPECT_EQ(Names(), QStringList({"Akt notarialny", "Polisa OC", "Faktura prąd", "Umowa najmu"}));
    EXPECT_EQ(HeaderPicture(9), Picture(13));
    EXPECT_TRUE(HeaderPicture(2).isNull());
    EXPECT_EQ(gModel->Documents.Filter.SortKey, 8);

    // Clicking the LP header is ignored: no model reset, and SortKey and the selection stay as
    // they were.
    QSignalSpy resets(Model, &QAbstractItemModel::modelReset);
    emit header->sectionClicked(1);  // "LP"
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(gModel->Documents.Filter.SortKey, 8);
    EXPECT_EQ(SelectedRows(), QList<int>({2}));
}

TEST_F(MainFormBrowsingTest, CommandsFollowTheSelection) {
    // Commands follow each selection change. They are on with row 0 and stay on after adding row
    // 2. Deselecting row 0 leaves only the delete pair on, and deselecting row 2 as well turns
    // that pair off too.
    Select(0);
    EXPECT_TRUE(SelectionCommandsEnabled());
    EXPECT_TRUE(DeleteEnabled());
    Select(2, QItemSelectionModel::Select);
    EXPECT_TRUE(SelectionCommandsEnabled());
    // Deselecting one of two: a row stays selected, but only "Usuń" stays on.
    Select(0, QItemSelectionModel::Deselect);
    EXPECT_TRUE(SelectionCommandsDisabled());
    EXPECT_TRUE(DeleteEnabled());
    Select(2, QItemSelectionModel::Deselect);
    EXPECT_FALSE(DeleteEnabled());
}

TEST_F(MainFormBrowsingTest, QuickTypingReloadsOnceAfterThePause) {
    QSignalSpy resets(Model, &QAbstractItemModel::modelReset);
    // Each letter comes 100 ms after the last, before TimerFiltr fires. So nothing reloads while
    // typing, one reset follows the pause, and none comes in the next 600 ms.
    for (const char* letter : {"p", "o", "l"}) {
        QTest::keyClicks(Form->ButtonedEditFiltr, letter);
        QTest::qWait(100);
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(Form->TimerFiltr->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return resets.count() == 1; }, 2000));
    QTest::qWait(600);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(gModel->Documents.Filter.SearchText, "pol");
    EXPECT_EQ(Names(), QStringList({"Polisa OC"}));
    // With text in the box, the clear button shows image 12; the emptied box shows image 11.
    EXPECT_EQ(
        Form->ButtonedEditFiltrRightButton->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
        Picture(12));
}

TEST_F(MainFormBrowsingTest, TheClearButtonEmptiesTheBoxAndReloadsAtOnce) {
    Form->ButtonedEditFiltr->setText("polisa");
    // TimerFiltrTimer is called directly to apply the search at once instead of waiting for the
    // timer.
    Form->TimerFiltrTimer();
    ASSERT_EQ(Names(), QStringList({"Polisa OC"}));

    QSignalSpy resets(Model, &QAbstractItemModel::modelReset);
    Form->ButtonedEditFiltrRightButton->trigger();
    EXPECT_EQ(Form->ButtonedEditFiltr->text(), "");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Names().size(), 4);
    EXPECT_EQ(
        Form->ButtonedEditFiltrRightButton->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
        Picture(11));
    // The emptied box still counts as a change: the timer reloads once more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return resets.count() == 2; }, 2000));

    // With the search text already empty, the button reloads nothing.
    Form->TimerFiltr->stop();
    Form->ButtonedEditFiltrRightButton->trigger();
    Form->TimerFiltr->stop();
    EXPECT_EQ(resets.count(), 2);
}

TEST_F(MainFormBrowsingTest, SearchHelpShowsItsFixedText) {
    Form->SpeedButton3->click();
    ASSERT_EQ(Scripted->Messages().size(), 1);
    EXPECT_TRUE(Scripted->Messages()[0].startsWith(
        "Wyszukiwanie odbywa się jednocześnie w polach Nazwa oraz Data.\n\nWpisując np. polisa 2015\n\n"));
}

TEST_F(MainFormBrowsingTest, RefreshingTheFilterListRebuildsTheTreeAndKeepsTheList) {
    // SpeedButton2 rebuilds the tree from gModel, so a category added after start appears. It does
    // not reload the list, keeps the breadcrumb text and leaves no current tree node.
    Form->TreeViewKat->setCurrentItem(Node("Wysoki"));
    const QString breadcrumb = Form->HTMLabelHomeLabel->text();
    // A category added meanwhile (as the dictionary window adds one).
    _DA_Kategoria added;
    added.AssignId("{C0000000-0000-0000-0000-000000000002}");
    added.Name = "Auto";
    gModel->Categories.Add(added);
    QSignalSpy resets(Model, &QAbstractItemModel::modelReset);
    Form->SpeedButton2->click();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(Names(), QStringList({"Faktura prąd", "Polisa OC"}));
    EXPECT_EQ(Form->TreeViewKat->currentItem(), nullptr);
    EXPECT_NE(Node("Auto"), nullptr);
    EXPECT_EQ(Form->HTMLabelHomeLabel->text(), breadcrumb);
    // The filter still holds the value "0" from the priority node chosen before the rebuild.
    EXPECT_EQ(gModel->Documents.Filter.Value, "0");
    EXPECT_FALSE(Form->Loading);
}

TEST_F(MainFormBrowsingTest, TheNameColumnTakesTheFreeWidthButNoLessThan100) {
    Form->ListViewItems->resize(1200, 400);
    Form->StretchNameColumn();
    // At width 1200 the others sum to 40 + 3 * 140 + 95 + 60 + 70 + 100 = 785, so Nazwa gets 1200
    // - 30 - 785 = 385. At width 300 that difference is negative, so the width is held at 100.
    EXPECT_EQ(Form->ListViewItems->columnWidth(2), 1200 - 30 - (40 + 140 * 3 + 95 + 60 + 70 + 100));
    Form->ListViewItems->resize(300, 400);
    Form->StretchNameColumn();
    EXPECT_EQ(Form->ListViewItems->columnWidth(2), 100);
}

TEST_F(MainFormBrowsingTest, OnTheSmallestScreenEveryColumnShowsWholeAndNothingOverlaps) {
    QTableView* list = Form->ListViewItems;
    // Resizes and shows the whole form, then processes events so layout and column fitting have
    // run before measuring.
    const auto showAt = [this](int width, int height) {
        Form->resize(width, height);
        Form->show();
        QApplication::processEvents();
    };
    // Maximised on a 1024 by 700 screen, below the title bar.
    showAt(1024, 680);
    QHeaderView* header = list->horizontalHeader();
    // Column 0 is hidden, so checks start at column 1. Each visible column must lie inside the
    // viewport and be at least its caption's size hint wide.
    for (int column = 1; column < DocumentListModel::kColumnCount; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(header->sectionViewportPosition(column), 0);
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), list->viewport()->width());
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));  // the caption shows whole
    }
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    // Short of its starting 200, "Nazwa" has all the text columns can give:
    // they are down to their captions' widths.
    EXPECT_GT(list->columnWidth(2), 100);
    // Either Nazwa reached 200, or each of text columns 3 to 5 has shrunk to exactly its caption
    // width, so no text column keeps width that Nazwa could use.
    for (const int column : {3, 4, 5})
        EXPECT_TRUE(list->columnWidth(2) >= 200 || list->columnWidth(column) == header->sectionSizeHint(column))
            << column << ": " << list->columnWidth(column) << " beside " << list->columnWidth(2);
    EXPECT_EQ(LayoutFaults(Form), QStringList());

    // With room again the columns take back their widths, a dragged one its
    // dragged width.
    showAt(1600, 980);
    EXPECT_EQ(list->columnWidth(3), 140);
    EXPECT_EQ(list->columnWidth(5), 140);
    // Dragging column 4 to 210 gives it a user width that survives the shrink to the small size
    // and is restored at the large size.
    header->resizeSection(4, 210);
    showAt(1024, 680);
    EXPECT_LE(header->sectionViewportPosition(9) + header->sectionSize(9), list->viewport()->width());
    showAt(1600, 980);
    EXPECT_EQ(list->columnWidth(4), 210);
    // At the large size Nazwa takes what remains after the 30 and every other column, counting the
    // dragged 210.
    EXPECT_EQ(list->columnWidth(2), list->width() - 30 - (list->columnWidth(1) + 140 + 210 + 140 + 95 + 60 + 70 + 100));
}

// What a cell needs to show its text (and picture) whole, as the view's own
// delegate measures it with the view's font.
int CellNeeds(const QAbstractItemView* view, const QModelIndex& index) {
    // The option is initialised from the viewport and uses the view's icon size, so the delegate
    // measures with the same font and picture size the view paints with.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.decorationSize = view->iconSize();
    return view->itemDelegate()->sizeHint(option, index).width();
}

// The main window shown as on the smallest screen the program is made for
// (maximised on 1024 by 700, below the title bar) and on a large one, over
// documents as users file them: long names, two categories, persons and
// objects, validity dates.
class MainFormColumnsTest : public MainFormFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        // Long names, two categories, a person and an object, three different WAZNOSC_TYP values
        // and an attached file make the columns as wide as filed documents make them.
        StartWith(MakeArchive(
            "archiwum.dkf",
            "INSERT INTO DOK_KATEGORIE (ID, NAZWA) VALUES ('{K0000000-0000-0000-0000-000000000001}', "
            "'Rachunki i faktury'), ('{K0000000-0000-0000-0000-000000000002}', 'Ubezpieczenia');"
            "INSERT INTO DOK_OSOBY (ID, IMIE, NAZWISKO, FIRMA) VALUES "
            "('{P0000000-0000-0000-0000-000000000001}', 'Anna', 'Wiśniewska-Dąbrowska', 0);"
            "INSERT INTO DOK_OBIEKTY (ID, NAZWA) VALUES ('{O0000000-0000-0000-0000-000000000001}', "
            "'Mieszkanie przy ul. Lipowej');"
            "INSERT INTO DOK_ITEMS (ID, Nazwa, Priorytet, Kat1, Kat2, Ulubione, WAZNOSC_TYP, WAZNOSC_DATA, "
            "DOTYCZY_OSOBY, DOTYCZY_OBIEKTY, DATE_INSERT, DOKUMENTY) VALUES "
            "('{D1}', 'Akt notarialny zakupu mieszkania przy ul. Lipowej', '1', "
            "'{K0000000-0000-0000-0000-000000000001}', '{K0000000-0000-0000-0000-000000000002}', 0, 2, "
            "'2028-11-30', '{P0000000-0000-0000-0000-000000000001},', '{O0000000-0000-0000-0000-000000000001},', "
            "'2024-12-28', '#DOK#$#umowa$#$#{G1}.pdf'),"
            "('{D2}', 'Polisa OC i AC – Toyota Corolla', '0', '', '', 0, 1, NULL, NULL, NULL, '2025-08-08', ''),"
            "('{D3}', 'Faktura za prąd', '0', '', '', 0, 0, NULL, NULL, NULL, '2023-01-10', '');"));
    }

    void ShowAt(int width, int height) {
        // Resizes and shows the form, then processes events so layout has settled before any
        // measurement.
        Form->resize(width, height);
        Form->show();
        QApplication::processEvents();
    }

    QTableView* List() const { return Form->ListViewItems; }
    QHeaderView* Header() const { return Form->ListViewItems->horizontalHeader(); }

    // What a column needs to show whole: its caption (with the sort mark
    // when it has it) and, for the columns of numbers and dates, every cell.
    int ColumnNeeds(int column) const {
        int needs = Header()->sectionSizeHint(column);
        // From column 6 on, each row's delegate width counts as well as the caption; for columns 3
        // to 5 only the caption counts.
        if (column >= 6)
            for (int row = 0; row < List()->model()->rowCount(); ++row)
                needs = std::max(needs, CellNeeds(List(), List()->model()->index(row, column)));
        return needs;
    }
};

TEST_F(MainFormColumnsTest, OnTheSmallestScreenTheNameHasAllTheWidthTheOtherColumnsDoNotNeed) {
    ShowAt(1024, 680);
    // On the small window each column from 3 on lies between what it needs and two pixels more.
    // The name column gets exactly the rest: list width minus 30 minus all other columns.
    ASSERT_LT(List()->columnWidth(2), 200);  // short of its starting width
    int others = List()->columnWidth(1);
    for (int column = 3; column < DocumentListModel::kColumnCount; ++column) {
        SCOPED_TRACE(Header()->model()->headerData(column, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(List()->columnWidth(column), ColumnNeeds(column));
        // Nothing to spare but room for the grid line beside a cell's text.
        EXPECT_LE(List()->columnWidth(column), ColumnNeeds(column) + 2);
        others += List()->columnWidth(column);
    }
    // The spare width of the validity, counts and date went to the name, as
    // did the text columns' beyond their captions.
    EXPECT_EQ(List()->columnWidth(2), List()->width() - 30 - others);
    EXPECT_EQ(List()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MainFormColumnsTest, OnTheSmallestScreenTheTreeShowsTheProgramsOwnEntriesWhole) {
    ShowAt(1024, 680);
    QTreeWidget* tree = Form->TreeViewKat;
    tree->expandAll();
    QApplication::processEvents();
    const QAbstractItemModel* nodes = tree->model();
    int checked = 0;
    // Walks each top-level node and its direct children only; deeper levels are not visited.
    for (int group = 0; group < nodes->rowCount(); ++group) {
        const QModelIndex groupNode = nodes->index(group, 0);
        QList<QModelIndex> shown = {groupNode};
        for (int row = 0; row < nodes->rowCount(groupNode); ++row) shown << nodes->index(row, 0, groupNode);
        for (const QModelIndex& node : shown) {
            // A user's category, person or object may be longer than any
            // panel; the program's own entries (the validity's among them)
            // show whole.
            const auto* entry = static_cast<const _DA_Kategory*>(node.data(Qt::UserRole).value<void*>());
            ASSERT_NE(entry, nullptr);
            // Nodes whose Value is longer than 10 characters are skipped; each remaining node's
            // delegate width must fit its visual rect.
            if (entry->Value.length() > 10) continue;
            EXPECT_LE(CellNeeds(tree, node), tree->visualRect(node).width()) << node.data().toString().toStdString();
            ++checked;
        }
    }
    // At least 17 nodes must have been checked, so the skip above cannot let the test pass with
    // too few.
    EXPECT_GE(checked, 9 + 8);  // the groups, the validity's entries and more
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    // The list keeps every column whole beside the wider panel.
    EXPECT_EQ(List()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(LayoutFaults(Form), QStringList());
}

TEST_F(MainFormColumnsTest, TheSortMarkNeverCutsACaption) {
    // For both window sizes, each column from 2 on is clicked in turn. After each click every
    // caption from column 3 on must still fit beside the sort picture, and no horizontal scroll
    // may appear.
    for (const QSize screen : {QSize(1600, 980), QSize(1024, 680)}) {
        ShowAt(screen.width(), screen.height());
        for (int column = 2; column < DocumentListModel::kColumnCount; ++column) {
            Form->ListViewItemsColumnClick(column);
            QApplication::processEvents();
            for (int shown = 3; shown < DocumentListModel::kColumnCount; ++shown)
                EXPECT_GE(Header()->sectionSize(shown), Header()->sectionSizeHint(shown))
                    << screen.width() << ": sorted by " << column << ", caption of " << shown;
            EXPECT_EQ(List()->horizontalScrollBar()->maximum(), 0);
        }
    }
}

// 12 000 documents, "Dokument 00001" to "Dokument 12000", every tenth of
// them a "polisa" instead.
class MainFormLongListTest : public MainFormFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        // The recursive CTE makes 12 000 rows. Each i with i % 10 = 0 gets a polisa name, 1 200 in
        // all, and every row has priority '1'.
        StartWith(MakeArchive("duze.dkf",
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                              "INSERT INTO DOK_ITEMS (ID, Nazwa, Priorytet, Kat1, Ulubione, WAZNOSC_TYP, DATE_INSERT) "
                              "SELECT printf('{L%05d}', i), CASE WHEN i % 10 = 0 THEN printf('polisa %05d', i) "
                              "ELSE printf('Dokument %05d', i) END, '1', '', 0, 0, '2024-01-01' FROM n;"));
        // Shown so the list is laid out and its vertical scroll bar has a range.
        Form->show();
    }

    QScrollBar* Scroll() const { return Form->ListViewItems->verticalScrollBar(); }
    QTreeWidgetItem* Node(const QString& caption) const {
        const auto found = Form->TreeViewKat->findItems(caption + " ", Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(MainFormLongListTest, AfterASearchOrAFilterChangeTheListShowsItsTop) {
    ASSERT_EQ(Form->ListViewItems->model()->rowCount(), 12000);
    // Scrolled to the bottom first, so returning to value 0 and row 0 proves the reset after a
    // search and after a tree change.
    Form->ListViewItems->scrollToBottom();
    ASSERT_GT(Scroll()->value(), 0);

    Form->ButtonedEditFiltr->setText("polisa");
    Form->TimerFiltrTimer();
    ASSERT_EQ(Form->ListViewItems->model()->rowCount(), 1200);
    EXPECT_EQ(Scroll()->value(), 0);
    EXPECT_EQ(Form->ListViewItems->rowAt(0), 0);

    Form->ListViewItems->scrollToBottom();
    Form->TreeViewKat->setCurrentItem(Node("Normalny"));
    EXPECT_EQ(Scroll()->value(), 0);
    EXPECT_EQ(Form->ListViewItems->rowAt(0), 0);
}

TEST_F(MainFormLongListTest, TheLpColumnFitsTheLargestNumberShown) {
    // A number fits when column 1 is at least 8 pixels wider than its text in the list's font.
    const auto fits = [this](const QString& number) {
        const int text = Form->ListViewItems->fontMetrics().horizontalAdvance(number);
        return Form->ListViewItems->columnWidth(1) >= text + 8;
    };
    EXPECT_TRUE(fits("12000")) << Form->ListViewItems->columnWidth(1);
    EXPECT_GE(Form->ListViewItems->columnWidth(1), 40);
    // The shown text is the number itself, not an elided one.
    const QModelIndex last = Form->ListViewItems->model()->index(11999, 1);
    EXPECT_EQ(last.data().toString(), "12000");

    Form->ButtonedEditFiltr->setText("polisa 00010");
    Form->TimerFiltrTimer();
    ASSERT_EQ(Form->ListViewItems->model()->rowCount(), 1);
    // With one row left, column 1 goes back to 40.
    EXPECT_EQ(Form->ListViewItems->columnWidth(1), 40);
}

}  // namespace

namespace {

// The cursor the program shows over everything while the list refills
// (seen from the list's reset, which comes at the end of every reload).
class ListResetCursors : public QObject {
public:
    // Records the override cursor's shape at every modelReset, or ArrowCursor when none is set.
    explicit ListResetCursors(QAbstractItemModel* model) {
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            const QCursor* cursor = QApplication::overrideCursor();
            shapes << (cursor ? cursor->shape() : Qt::ArrowCursor);
        });
    }
    QList<Qt::CursorShape> shapes;
};

TEST_F(MainFormBrowsingTest, TheWaitCursorShowsWhileTheListIsLoaded) {
    ListResetCursors seen(Model);
    Form->TreeViewKat->setCurrentItem(Node("Ulubione"));
    ASSERT_EQ(Names(), QStringList({"Akt notarialny"}));
    // Reopening the archive with Ulubione current resets the list twice, and the wait cursor must
    // be up at both resets.
    Form->OpenDatabase(Archive);
    EXPECT_EQ(seen.shapes, QList<Qt::CursorShape>({Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // and goes when it is done
}

}  // namespace
