// The document editor's files tab "Pliki" and adding a file by its path.

#include "windows/controls/flat_button.h"
#include "windows/dokarium_item_form.h"

#include "data/baza_dm.h"
#include "data/doc_file.h"
#include "data/failed_copies.h"
#include "data/file_helpers.h"
#include "lang/lang_admin.h"
#include "output/image_drawing.h"
#include "platform/dates.h"
#include "windows/attached_file_opener.h"
#include "windows/controls/column_widths.h"
#include "windows/form_plik_info.h"
#include "windows/handler_guard.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum FileColumn { kCaptionColumn = 0, kDateColumn, kNameColumn, kPathColumn };
constexpr int kDateColumnWidth = 90;
constexpr int kNameColumnWidth = 350;
constexpr int kPathColumnWidth = 330;
constexpr quint32 kOddRowColour = 0xE1FFFF;   // RGB (255, 255, 225)
constexpr quint32 kEvenRowColour = 0xFDFFFF;  // RGB (255, 255, 253)

}  // namespace

// Builds the files table and its button bar on TabSheetSkany and wires their handlers, so
// TabSheetSkany must exist first. The closing AdvListViewDokumentySelectItem(false) starts the
// edit, preview and delete buttons disabled, because no row is selected yet.
void TDokariumItemForm::BuildFilesTab() {
    QWidget* tab = TabSheetSkany;
    AdvListViewDokumenty = new QTableWidget(0, 4, tab);
    QTableWidget* list = AdvListViewDokumenty;
    list->setObjectName(QStringLiteral("AdvListViewDokumenty"));
    list->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Data"), QStringLiteral("Nazwa"), QStringLiteral("Plik")});
    list->horizontalHeaderItem(kDateColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Captions stand where their columns' texts start: a path column wider
    // than the list still shows its caption where it begins.
    for (const int column : {kNameColumn, kPathColumn})
        list->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->verticalHeader()->hide();
    // Rows are never edited in place; the date and name change only through EdytujDanePliku and
    // the file info window.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected at once, but edit, preview and delete each act on the first
    // selected row only (FirstSelectedFileRow).
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setColumnHidden(kCaptionColumn, true);
    list->setColumnWidth(kDateColumn, kDateColumnWidth);
    list->setColumnWidth(kNameColumn, kNameColumnWidth);
    list->setColumnWidth(kPathColumn, kPathColumnWidth);
    // Its shown width (with or without a vertical scroll bar) comes as the
    // viewport's resizing: StretchFileNameColumn.
    list->viewport()->installEventFilter(this);

    AdvPanel9 = new QWidget(tab);
    AdvPanel9->setObjectName(QStringLiteral("AdvPanel9"));
    SpeedButtonDokDodaj = NewFlatButton(QStringLiteral("SpeedButtonDokDodaj"), QStringLiteral("Dodaj"), AdvPanel9);
    SpeedButtondokEdytuj = NewFlatButton(QStringLiteral("SpeedButtondokEdytuj"), QStringLiteral("Edytuj"), AdvPanel9);
    SpeedButtonDokPodglad =
        NewFlatButton(QStringLiteral("SpeedButtonDokPodglad"), QStringLiteral("Podgląd pliku"), AdvPanel9);
    SpeedButtonDokUsun = NewFlatButton(QStringLiteral("SpeedButtonDokUsun"), QStringLiteral("Usuń"), AdvPanel9);
    auto* buttons = new QHBoxLayout(AdvPanel9);
    buttons->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* button : {SpeedButtonDokDodaj, SpeedButtondokEdytuj, SpeedButtonDokPodglad, SpeedButtonDokUsun})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list, 1);
    layout->addWidget(AdvPanel9);

    // The first filter, all files, is the one the open dialog starts with.
    OpenDialog1.caption = QStringLiteral("Wybierz pliki");
    OpenDialog1.filter = QStringLiteral(
        "Wszystkie pliki (*);;Pliki PDF (*.pdf);;Pliki DOC (*.doc *.docx);;Wiadomości e-mail (*.eml);;"
        "Pliki tekstowe (*.txt)");

    // Only the newly selected part of the change is looked at; the deselected part is ignored.
    ConnectHandler(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this](const QItemSelection& selected) { AdvListViewDokumentySelectItem(!selected.isEmpty()); });
    ConnectHandler(list, &QTableWidget::cellDoubleClicked, this, &TDokariumItemForm::PodgladPliku);
    ConnectHandler(SpeedButtonDokDodaj, &QToolButton::clicked, this, &TDokariumItemForm::SpeedButtonDokDodajClick);
    ConnectHandler(SpeedButtondokEdytuj, &QToolButton::clicked, this, &TDokariumItemForm::EdytujDanePliku);
    ConnectHandler(SpeedButtonDokPodglad, &QToolButton::clicked, this, &TDokariumItemForm::PodgladPliku);
    ConnectHandler(SpeedButtonDokUsun, &QToolButton::clicked, this, &TDokariumItemForm::SpeedButtonDokUsunClick);
    AdvListViewDokumentySelectItem(false);
}

// Writes the four cells of Files[row] into that table row. It creates the items on first use, so
// it serves a freshly added row and rewrites an existing one alike; row must be a valid index into
// Files and the table must already have that many rows.
void TDokariumItemForm::ShowFileRow(int row) {
    const P_DocFile& file = *Files.Item(row);
    const QString texts[] = {QString(), file.DateText, file.DisplayName, file.FullPath()};
    // Parity picks the colour: rows 0 and 2 get the even colour, rows 1 and 3 the odd one.
    const QColor colour = QColor::fromRgba(ColorToArgb(row % 2 == 1 ? kOddRowColour : kEvenRowColour, 255));
    for (int column = kCaptionColumn; column <= kPathColumn; ++column) {
        QTableWidgetItem* item = AdvListViewDokumenty->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            AdvListViewDokumenty->setItem(row, column, item);
        }
        item->setText(texts[column]);
        item->setBackground(colour);
        // The date is right-aligned to match its header caption.
        if (column == kDateColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Rebuilds every row from Files, then selects and scrolls to indexToSelect and sizes the columns.
void TDokariumItemForm::FillFileRows(int indexToSelect) {
    QTableWidget* list = AdvListViewDokumenty;
    // Disables the buttons even when nothing was selected, since no selection change fires then; a
    // later selectRow enables them again through the selection signal.
    AdvListViewDokumentySelectItem(false);
    list->clearSelection();
    // Dropping every row first deletes the old items, so ShowFileRow builds each row anew.
    list->setRowCount(0);
    list->setRowCount(Files.Count());
    for (int row = 0; row < Files.Count(); ++row) ShowFileRow(row);
    // An index out of range, such as the -1 that AddFileByPath passes, leaves nothing selected.
    if (indexToSelect >= 0 && indexToSelect < Files.Count()) {
        list->selectRow(indexToSelect);
        // NoUpdate makes the date cell current without disturbing the selection that selectRow
        // just made.
        list->setCurrentCell(indexToSelect, kDateColumn, QItemSelectionModel::NoUpdate);
        list->scrollToItem(list->item(indexToSelect, kDateColumn));
    }
    // With no rows there is no content to measure, so the path column goes back to its starting
    // width instead.
    if (Files.Count() == 0)
        list->setColumnWidth(kPathColumn, kPathColumnWidth);
    else
        list->resizeColumnToContents(kPathColumn);
    StretchFileNameColumn();
}

// Runs after each refill and on every viewport resize.
void TDokariumItemForm::StretchFileNameColumn() {
    QTableWidget* list = AdvListViewDokumenty;
    QHeaderView* header = list->horizontalHeader();
    // The date shows whole; the path has the width its longest text needs.
    const int date = std::max({kDateColumnWidth, header->sectionSizeHint(kDateColumn),
                               CellWidthForText(list, ShortDateText(QDate(2000, 12, 30)))});
    if (list->columnWidth(kDateColumn) != date) list->setColumnWidth(kDateColumn, date);
    // The name takes the rest; a long path does not squeeze it below its
    // caption or its longest text, up to half the list (the list scrolls
    // sideways to the rest of the path).
    int longestName = 0;
    for (int row = 0; row < Files.Count(); ++row)
        longestName = std::max(longestName, CellWidthForText(list, Files.Item(row)->DisplayName));
    // Example: viewport 800, date 90, path 330 gives free = 380. If the longest name needs 500,
    // least = max(hint, min(500, 400)) = 400. The name column then gets 400, the columns total
    // 820, and the list scrolls sideways.
    const int least =
        std::max(header->sectionSizeHint(kNameColumn), std::min(longestName, list->viewport()->width() / 2));
    const int free = list->viewport()->width() - date - list->columnWidth(kPathColumn);
    list->setColumnWidth(kNameColumn, std::max(least, free));
}

// selectedRows need not come in row order, so the smallest row is searched for.
int TDokariumItemForm::FirstSelectedFileRow() const {
    int first = -1;
    for (const QModelIndex& index : AdvListViewDokumenty->selectionModel()->selectedRows())
        if (first == -1 || index.row() < first) first = index.row();
    return first;
}

// Dodaj is not in this set and stays enabled whatever the selection.
void TDokariumItemForm::AdvListViewDokumentySelectItem(bool selected) {
    for (QToolButton* button : {SpeedButtondokEdytuj, SpeedButtonDokPodglad, SpeedButtonDokUsun})
        button->setEnabled(selected);
}

// Copies each chosen file through NewAttachedFile, dated today. A file that fails is skipped and
// recorded in failed, and all failures are reported once, after the rows are refreshed. Example:
// two files chosen and one fails; Files grows by one, the new last row is selected, and one
// failure is reported.
void TDokariumItemForm::SpeedButtonDokDodajClick() {
    const QStringList paths = ui().GetOpenFileNames(OpenDialog1);
    if (!paths.isEmpty()) {
        const QString today = ShortDateText(Today());
        FailedCopies failed;
        const int before = Files.Count();
        for (const QString& path : paths) {
            std::optional<P_DocFile> file = NewAttachedFile(path, failed);
            if (!file) continue;
            file->DateText = today;
            Files.Add(std::move(*file));
        }
        // When nothing was added, the modified flag and the rows are left untouched.
        if (Files.Count() > before) {
            SetModified(true);
            FillFileRows(Files.Count() - 1);
        }
        failed.Report();
    }
    // Runs after a cancelled dialog too.
    UpdateTabCaptions();
}

// Deletes only the first selected row, and only when the question returns 1; any other answer
// leaves the list as it was.
void TDokariumItemForm::SpeedButtonDokUsunClick() {
    const int row = FirstSelectedFileRow();
    if (row != -1 && BazaDM->AskYesNoCancel(gLangAdmin.Text(QStringLiteral("KOM"),
                                                            QStringLiteral("Czy usunąć zaznaczoną pozycje?"))) == 1) {
        Files.Delete(row);  // the stored file stays in the attachment folder
        AdvListViewDokumenty->removeRow(row);
        // Later rows move up one place, so their parity flips. For example, after removing row 1
        // of 4, the old row 2 becomes row 1 and must take the odd colour.
        for (int next = row; next < Files.Count(); ++next) ShowFileRow(next);  // the rows' colours alternate
        SetModified(true);
    }
    UpdateTabCaptions();
}

// Only the date text and display name change; the stored path is shown in the window but not read
// back. A cancel changes neither the file nor the modified flag.
void TDokariumItemForm::EdytujDanePliku() {
    const int row = FirstSelectedFileRow();
    if (row == -1) return;
    P_DocFile& file = *Files.Item(row);
    FormPlikInfo->SetFileInfo(file.DateText, file.DisplayName, file.FullPath());
    if (ui().RunModal(FormPlikInfo) != kModalConfirm) return;
    file.DateText = FormPlikInfo->FileDate;
    file.DisplayName = FormPlikInfo->FileName;
    // Redraws just this row; its colour and position stay the same.
    ShowFileRow(row);
    SetModified(true);
}

// Also the double-click handler: the clicked cell is ignored and the first selected row is opened.
void TDokariumItemForm::PodgladPliku() {
    const int row = FirstSelectedFileRow();
    if (row != -1) OpenAttachedFile(Files.Item(row)->FullPath());
}

// Unlike Dodaj, this leaves the file's date text as NewAttachedFile set it. A path that is not a
// regular file, such as a folder, is dropped without any message.
void TDokariumItemForm::AddFileByPath(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    FailedCopies failed;
    std::optional<P_DocFile> file = NewAttachedFile(path, failed);
    if (!file) {
        failed.Report();
        return;
    }
    // The file name alone decides whether the file goes to the photo strip or the files table.
    if (IsImageFileName(path)) {
        Photos.Add(std::move(*file));
        RefreshPhotoStrip();
    } else {
        Files.Add(std::move(*file));
        // -1 refreshes the table with no row selected.
        FillFileRows(-1);
    }
    UpdateTabCaptions();
    SetModified(true);
}
