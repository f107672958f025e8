// The main window's browsing side: the filter tree, the breadcrumb and its
// pop-up menu, the virtual document list with its sorting and selection, and
// the search box.

#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "platform/ui.h"
#include "windows/busy_cursor.h"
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
#include <QStyle>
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
constexpr int kFirstTextColumn = 3;
constexpr int kTextColumns = 3;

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
    for (int i = 0; i < kTextColumns; ++i) TextColumnWidths[i] = DocumentListModel::ColumnWidth(kFirstTextColumn + i);
    // A text column the user drags keeps that width whenever there is room.
    ConnectHandler(ListViewItems->horizontalHeader(), &QHeaderView::sectionResized, this,
                   [this](int column, int, int width) {
                       if (!StretchingColumns && column >= kFirstTextColumn && column < kFirstTextColumn + kTextColumns)
                           TextColumnWidths[column - kFirstTextColumn] = width;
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
    // Text, the style's margins on both sides and the grid line.
    const int margins =
        2 * (ListViewItems->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListViewItems) + 1) + 2;
    const int widest = ListViewItems->fontMetrics().horizontalAdvance(QString::number(ListViewItemsModel->rowCount()));
    const int width = std::max(DocumentListModel::ColumnWidth(kNumberColumn), widest + margins);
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
    const auto isText = [](int column) {
        return column >= kFirstTextColumn && column < kFirstTextColumn + kTextColumns;
    };
    int fixed = 0;  // the columns that keep their width
    for (int column = 1; column < DocumentListModel::kColumnCount; ++column)
        if (column != kNameColumn && !isText(column)) fixed += ListViewItems->columnWidth(column);
    const int free = ListViewItems->width() - 30 - fixed;

    // A text column gives up width down to what its caption needs.
    std::array<int, kTextColumns> widths = TextColumnWidths, least{};
    int text = 0, spare = 0;
    for (int i = 0; i < kTextColumns; ++i) {
        least[i] = std::min(widths[i], ListViewItems->horizontalHeader()->sectionSizeHint(kFirstTextColumn + i));
        text += widths[i];
        spare += widths[i] - least[i];
    }
    // Too little room for the name: the text columns give it width, each in
    // proportion to what it has above its least.
    const int take = std::min(std::max(0, kNameRoomy - (free - text)), spare);
    int taken = 0;
    for (int i = 0; i < kTextColumns; ++i) {
        const int cut = spare > 0 ? take * (widths[i] - least[i]) / spare : 0;
        widths[i] -= cut;
        taken += cut;
    }
    for (int i = 0; i < kTextColumns; ++i) {  // what the division left over
        const int cut = std::min(take - taken, widths[i] - least[i]);
        widths[i] -= cut;
        taken += cut;
    }
    StretchingColumns = true;
    for (int i = 0; i < kTextColumns; ++i) {
        if (ListViewItems->columnWidth(kFirstTextColumn + i) != widths[i])
            ListViewItems->setColumnWidth(kFirstTextColumn + i, widths[i]);
        text -= TextColumnWidths[i] - widths[i];
    }
    StretchingColumns = false;
    ListViewItems->setColumnWidth(kNameColumn, std::max(kNameLeast, free - text));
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
