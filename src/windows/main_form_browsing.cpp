// The main window's browsing side: the filter tree, the breadcrumb and its
// pop-up menu, the virtual document list with its sorting and selection, and
// the search box.

#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "platform/ui.h"
#include "windows/busy_cursor.h"
#include "windows/controls/column_widths.h"
#include "windows/controls/filter_tree_widget_sink.h"
#include "windows/document_list_model.h"
#include "windows/handler_guard.h"
#include "windows/menu_mnemonics.h"
#include "windows/program_images.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace {

// The breadcrumb's links are "open_" followed by an entry id.
constexpr int kAnchorPrefixLength = 5;
constexpr int kAnchorMaxDigits = 200;

// Picture of the search box's right button: magnifier while empty, cross
// while it holds text.
constexpr int kSearchPicture = 11;
constexpr int kClearPicture = 12;

// The "LP" column: each row's position in the list.
constexpr int kNumberColumn = 1;
constexpr int kNameColumn = 2;
// The category, persons and objects columns.
constexpr std::array kTextColumns = {3, 4, 5};
// The validity, files, photos and insert date columns.
constexpr std::array kNumberAndDateColumns = {6, 7, 8, 9};

using ColumnWidths = std::array<int, DocumentListModel::kColumnCount>;

// Takes up to `wanted` pixels from the columns, each giving in proportion to
// what it has above its least; returns what was taken.
template <std::size_t N>
int GiveWidth(ColumnWidths& widths, const ColumnWidths& least, const std::array<int, N>& columns, int wanted) {
    int spare = 0;
    for (const int column : columns) spare += widths[column] - least[column];
    const int take = std::min(std::max(0, wanted), spare);
    int taken = 0;
    for (const int column : columns) {
        const int cut = spare > 0 ? take * (widths[column] - least[column]) / spare : 0;
        widths[column] -= cut;
        taken += cut;
    }
    for (const int column : columns) {  // what the division left over
        const int cut = std::min(take - taken, widths[column] - least[column]);
        widths[column] -= cut;
        taken += cut;
    }
    return taken;
}

}  // namespace

void TFormMainForm::ConnectBrowsing() {
    ConnectHandler(TreeViewKat, &QTreeWidget::currentItemChanged, this,
                   [this](QTreeWidgetItem* current) { OnTreeCurrentChanged(current); });
    ConnectHandler(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    ConnectHandler(HTMLabelHomeLabel, &QLabel::linkActivated, this,
                   [this](const QString& anchor) { HTMLabelHomeLabelAnchorClick(anchor); });
    ConnectHandler(ListViewItems->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int column) { ListViewItemsColumnClick(column); });
    ConnectHandler(ListViewItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &TFormMainForm::OnListSelectionChanged);
    static_assert(std::tuple_size_v<decltype(RoomyColumnWidths)> == DocumentListModel::kColumnCount);
    for (int column = 0; column < DocumentListModel::kColumnCount; ++column)
        RoomyColumnWidths[column] = DocumentListModel::ColumnWidth(column);
    // A column after the name that the user drags keeps that width whenever
    // there is room.
    ConnectHandler(ListViewItems->horizontalHeader(), &QHeaderView::sectionResized, this,
                   [this](int column, int, int width) {
                       if (!StretchingColumns && column > kNameColumn) RoomyColumnWidths[column] = width;
                   });
    ConnectHandler(ButtonedEditFiltr, &QLineEdit::textChanged, this, [this] { ButtonedEditFiltrChange(); });
    ConnectHandler(ButtonedEditFiltrRightButton, &QAction::triggered, this,
                   [this] { ButtonedEditFiltrRightButtonClick(); });
    ConnectHandler(TimerFiltr, &QTimer::timeout, this, [this] { TimerFiltrTimer(); });
    ConnectHandler(SpeedButton3, &QToolButton::clicked, this, [this] { Pomocdowyszukiwania(); });
    SetSelectionCommandsEnabled(false);
    SetDeleteCommandsEnabled(false);
}

// --- reloading and showing ---

void TFormMainForm::ReloadDocuments(bool full) {
    const BusyCursor busy;
    try {
        BazaDM->LoadDocuments(full);
    } catch (...) {
        // The list shows what the failed load left (nothing, when the
        // archive could not be read), never rows of documents gone.
        gModel->Documents.Sort();
        RefreshDocumentList(QString());
        throw;
    }
    gModel->Documents.Sort();
    RefreshDocumentList(QString());
}

void TFormMainForm::RefreshDocumentList(const QString& id) {
    SetSelectionCommandsEnabled(false);
    SetDeleteCommandsEnabled(false);

    _DA_Items* documents = gModel ? &gModel->Documents : nullptr;
    ListViewItemsModel->SetDocuments(documents);
    if (documents) ListViewItemsModel->SetSortMark(documents->Filter.SortKey, documents->Filter.Ascending);
    // One reset: the view drops its rows and selection and asks for the
    // visible rows of the new count only.
    ListViewItemsModel->SetRowCount(documents ? documents->VisibleCount() : 0);

    FitNumberColumn();
    // The sort mark may have come to a column too narrow for it beside the
    // caption.
    QHeaderView* header = ListViewItems->horizontalHeader();
    for (int column = kNameColumn + 1; column < DocumentListModel::kColumnCount; ++column) {
        if (header->sectionSize(column) < header->sectionSizeHint(column)) {
            StretchNameColumn();
            break;
        }
    }

    // The view keeps its scroll position through the reset: it shows the
    // selected document, or else the top of the new list.
    if (!id.isEmpty() && documents) {
        for (int row = 0; row < documents->VisibleCount(); ++row) {
            const _DA_Item* item = documents->VisibleItem(row);
            if (item && item->GetId() == id) {
                const QModelIndex index = ListViewItemsModel->index(row, 2);
                ListViewItems->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                ListViewItems->scrollTo(index, QAbstractItemView::EnsureVisible);
                return;
            }
        }
    }
    ListViewItems->scrollToTop();
}

void TFormMainForm::FitNumberColumn() {
    const int width = std::max(DocumentListModel::ColumnWidth(kNumberColumn),
                               CellWidthForText(ListViewItems, ListViewItemsModel->WidestFixedText(kNumberColumn)));
    if (ListViewItems->columnWidth(kNumberColumn) == width) return;
    ListViewItems->setColumnWidth(kNumberColumn, width);
    StretchNameColumn();
}

QList<_DA_Item*> TFormMainForm::SelectedDocuments() const {
    QList<_DA_Item*> result;
    const QModelIndexList rows = ListViewItems->selectionModel()->selectedRows();
    QList<int> positions;
    for (const QModelIndex& index : rows) positions.append(index.row());
    std::sort(positions.begin(), positions.end());
    for (int row : positions)
        if (_DA_Item* item = ListViewItemsModel->ItemAt(row)) result.append(item);
    return result;
}

QString TFormMainForm::SelectedCategoryId() const {
    const _DA_Kategory* entry = EntryOfNode(TreeViewKat->currentItem());
    if (entry && entry->Level == 2 && entry->Kind == 3 && entry->Value.length() > 10) return entry->Value;
    return QString();
}

void TFormMainForm::ShowHomeLabel(int entryId) {
    HTMLabelHomeLabel->setText(gModel->FilterPathText(entryId, true, gBreadcrumbSeparator));
}

void TFormMainForm::StretchNameColumn() {
    constexpr int kNameRoomy = 200, kNameLeast = 100;
    QHeaderView* header = ListViewItems->horizontalHeader();
    ColumnWidths least{}, widths{};
    int others = ListViewItems->columnWidth(kNumberColumn);  // fitted to its numbers, never less
    for (int column = kNameColumn + 1; column < DocumentListModel::kColumnCount; ++column) {
        least[column] = std::max(header->sectionSizeHint(column),
                                 CellWidthForText(ListViewItems, ListViewItemsModel->WidestFixedText(column)));
        widths[column] = std::max(RoomyColumnWidths[column], least[column]);
        others += widths[column];
    }
    const int free = ListViewItems->width() - 30 - others;
    // Too little room for the name: the columns of numbers and dates give it
    // their spare width first (what they show stays whole), then the text
    // columns.
    int taken = GiveWidth(widths, least, kNumberAndDateColumns, kNameRoomy - free);
    taken += GiveWidth(widths, least, kTextColumns, kNameRoomy - free - taken);
    StretchingColumns = true;
    for (int column = kNameColumn + 1; column < DocumentListModel::kColumnCount; ++column)
        if (ListViewItems->columnWidth(column) != widths[column]) ListViewItems->setColumnWidth(column, widths[column]);
    ListViewItems->setColumnWidth(kNameColumn, std::max(kNameLeast, free + taken));
    StretchingColumns = false;
}

void TFormMainForm::FormResize() {
    StretchNameColumn();
}

// --- filter tree ---

_DA_Kategory* TFormMainForm::EntryOfNode(const QTreeWidgetItem* node) {
    return FilterTreeWidgetSink::EntryOf(node);
}

void TFormMainForm::FillTreeView() {
    TreeViewKat->clear();
    gModel->FillFilterTreeView(*TreeSink, nullptr, 0);
    TreeViewKat->setCurrentItem(nullptr);
    FitFilterPanel();
}

void TFormMainForm::FitFilterPanel() {
    // A node shows whole where the indentation of its depth (the roots' too,
    // for their expand marks) and what its item needs (picture, text,
    // margins) fit beside the tree's frame and a vertical scroll bar.
    QStyleOptionViewItem option;
    option.initFrom(TreeViewKat);
    option.decorationSize = TreeViewKat->iconSize();
    const QAbstractItemModel* nodes = TreeViewKat->model();
    const auto needed = [&](const QModelIndex& node, int depth) {
        return depth * TreeViewKat->indentation() + TreeViewKat->itemDelegate()->sizeHint(option, node).width();
    };
    int widest = 0;
    for (int group = 0; group < nodes->rowCount(); ++group) {
        const QModelIndex groupNode = nodes->index(group, 0);
        widest = std::max(widest, needed(groupNode, 1));
        for (int row = 0; row < nodes->rowCount(groupNode); ++row) {
            const QModelIndex node = nodes->index(row, 0, groupNode);
            // The user's categories, persons and objects (their values are
            // IDs) may be of any length: the panel does not grow for them.
            const _DA_Kategory* entry = static_cast<const _DA_Kategory*>(node.data(Qt::UserRole).value<void*>());
            if (entry && entry->Value.length() > 10) continue;
            widest = std::max(widest, needed(node, 2));
        }
    }
    const int panel = widest + 2 * TreeViewKat->frameWidth() +
                      TreeViewKat->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TreeViewKat);
    QList<int> sizes = AdvSplitter1->sizes();
    if (sizes.size() != 2 || sizes[0] >= panel) return;
    sizes[1] = std::max(0, sizes[1] - (panel - sizes[0]));
    sizes[0] = panel;
    AdvSplitter1->setSizes(sizes);
}

void TFormMainForm::OnTreeCurrentChanged(QTreeWidgetItem* current) {
    if (!current || Loading) return;
    if (TreeViewKatChanging(current)) TreeViewKatChange(current);
}

bool TFormMainForm::TreeViewKatChanging(QTreeWidgetItem* node) {
    const _DA_Kategory* entry = EntryOfNode(node);
    if (entry && entry->ParentId == 0 && node->childCount() > 0) {
        // A group hands the selection to its first entry. The view may still
        // select the group itself after this (a click or an arrow key selects
        // the row it reached once that row is current), so once the event is
        // over the highlight goes back to the entry the list is filtered by.
        TreeViewKat->setCurrentItem(node->child(0));
        QMetaObject::invokeMethod(
            this, [this] { RunHandler([this] { SelectCurrentTreeNode(); }); }, Qt::QueuedConnection);
        return false;
    }
    return true;
}

void TFormMainForm::SelectCurrentTreeNode() {
    const QModelIndex current = TreeViewKat->currentIndex();
    if (current.isValid() && !TreeViewKat->selectionModel()->isSelected(current))
        TreeViewKat->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void TFormMainForm::TreeViewKatChange(QTreeWidgetItem* node) {
    if (Loading) return;
    const _DA_Kategory* entry = EntryOfNode(node);
    if (!entry) return;
    ShowHomeLabel(entry->Id);
    gModel->Documents.Filter.Kind = entry->Kind;
    gModel->Documents.Filter.Value = entry->Value;
    ReloadDocuments(false);
}

void TFormMainForm::SpeedButton2Click() {
    Loading = true;
    TreeViewKat->clear();
    gModel->BuildFilterTree();
    FillTreeView();
    Loading = false;
}

// --- breadcrumb ---

void TFormMainForm::HTMLabelHomeLabelAnchorClick(const QString& anchor) {
    bool isNumber = false;
    int id = anchor.mid(kAnchorPrefixLength, kAnchorMaxDigits).toInt(&isNumber);
    if (!isNumber) id = -1;

    PopupMenuListaKategorii->clear();
    const _DA_KategoryList& tree = gModel->Tree;
    for (int i = 0; i < tree.Count(); ++i) {
        const _DA_Kategory* entry = tree.Item(i);
        if (entry->ParentId != id) continue;
        // A name is shown as it is: an "&" in it marks no mnemonic.
        QAction* item = PopupMenuListaKategorii->addAction(EscapedForMenu(entry->Caption));
        item->setData(entry->Id);
        ConnectHandler(item, &QAction::triggered, this, [this, item] { WybranoKategorie(item); });
    }
    ui().PopupMenu(PopupMenuListaKategorii, QCursor::pos());
}

void TFormMainForm::WybranoKategorie(QAction* item) {
    const _DA_Kategory* entry = gModel->Tree.FindById(item->data().toInt());
    if (!entry || !entry->Node) return;
    TreeViewKat->setCurrentItem(entry->Node);
    TreeViewKat->setFocus();
    TreeViewKat->scrollToItem(entry->Node);
}

// --- document list ---

void TFormMainForm::ListViewItemsColumnClick(int column) {
    const int tag = DocumentListModel::ColumnTag(column);
    if (tag < 1) return;
    const QList<_DA_Item*> selected = SelectedDocuments();
    const QString id = selected.isEmpty() ? QString() : selected.first()->GetId();

    _DA_Filtr& filter = gModel->Documents.Filter;
    if (filter.SortKey == tag) {
        filter.Ascending = !filter.Ascending;
    } else {
        filter.SortKey = tag;
        filter.Ascending = true;
    }
    gModel->Documents.Sort();
    RefreshDocumentList(id);
}

void TFormMainForm::OnListSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    Q_UNUSED(deselected);
    // A row that became selected reports "selected"; a change that only
    // deselects (Ctrl+click, a click beside the rows) reports "deselected".
    ListViewItemsSelectItem(!selected.isEmpty());
    ListViewItemsChange();
}

void TFormMainForm::ListViewItemsSelectItem(bool selected) {
    SetSelectionCommandsEnabled(selected);
    SetDeleteCommandsEnabled(ListViewItems->selectionModel()->hasSelection());
}

void TFormMainForm::ListViewItemsChange() {
    SetDeleteCommandsEnabled(ListViewItems->selectionModel()->hasSelection());
}

void TFormMainForm::SetSelectionCommandsEnabled(bool enabled) {
    for (QToolButton* button : {SpeedButtonEdytuj, SpeedButtonPDF, SpeedButtonPDFZdjecia}) button->setEnabled(enabled);
    for (QAction* item : {SpeedButtonEdytujM, SpeedButtonPDFM}) item->setEnabled(enabled);
}

void TFormMainForm::SetDeleteCommandsEnabled(bool enabled) {
    SpeedButtonUsun->setEnabled(enabled);
    SpeedButtonUsunM->setEnabled(enabled);
}

bool TFormMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The list's width follows the window through the layout.
    if (watched == ListViewItems && event->type() == QEvent::Resize) FormResize();
    // Waited for by the first activation; the window paints itself first.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { FirstActivateWhenOnScreen(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- search ---

void TFormMainForm::ButtonedEditFiltrChange() {
    TimerFiltr->stop();
    ButtonedEditFiltrRightButton->setIcon(
        ProgramIcon(ButtonedEditFiltr->text().isEmpty() ? kSearchPicture : kClearPicture));
    TimerFiltr->start();
}

void TFormMainForm::ButtonedEditFiltrRightButtonClick() {
    ButtonedEditFiltr->clear();
    _DA_Filtr& filter = gModel->Documents.Filter;
    if (filter.SearchText.isEmpty()) return;
    filter.SearchText.clear();
    ReloadDocuments(false);
}

void TFormMainForm::TimerFiltrTimer() {
    TimerFiltr->stop();
    gModel->Documents.Filter.SearchText = ButtonedEditFiltr->text();
    ReloadDocuments(false);
}

void TFormMainForm::Pomocdowyszukiwania() {
    ui().ShowMessage(QStringLiteral(
        "Wyszukiwanie odbywa się jednocześnie w polach Nazwa oraz Data.\n\nWpisując np. polisa 2015\n\n"
        "program wyszuka każdej frazy (polisa i 2015) w atrybutach Nazwa i Data. Wyszuka więc np. dokumenty "
        "zawierające w nazwie wyraz polisa z datą wprowadzenia 2015."));
}
