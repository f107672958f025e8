/*
 * Column captions, widths, alignments and sort keys come from one table indexed by column number.
 * Cells are computed on demand: data() goes through CellText and ItemAt to the documents' display
 * order, bounded by the count set with SetRowCount. A caller should set the documents before
 * setting a count above zero, because ItemAt gives null without them. The header's sort picture
 * follows SortKey and Ascending, which SetSortMark changes.
 */
#include "windows/document_list_model.h"

#include "data/documents.h"
#include "platform/dates.h"
#include "windows/program_images.h"

#include <QColor>

#include <algorithm>
#include <array>

namespace {

// One entry of the column table. The caption is the column's initial title, the width is in
// pixels, and the alignment is used for both the cells and the header.
struct Column {
    const char* caption;
    int width;
    Qt::Alignment alignment;
    int tag;  // the sort key the column sorts by; -1 none
};

// Column 0 has no caption, width or sort key. Sub-item columns start at 1.
const std::array<Column, DocumentListModel::kColumnCount> kColumns = {{
    {"", 0, Qt::AlignLeft, -1},
    {"LP", 40, Qt::AlignRight, -1},
    {"Nazwa", 200, Qt::AlignLeft, 1},
    {"Kategoria", 140, Qt::AlignLeft, 2},
    {"Dotyczy osób", 140, Qt::AlignLeft, 3},
    {"Dotyczy obiektów", 140, Qt::AlignLeft, 4},
    {"Ważność", 95, Qt::AlignRight, 5},
    {"Pliki", 60, Qt::AlignHCenter, 6},
    {"Zdjęcia", 70, Qt::AlignHCenter, 7},
    {"Data wpisu", 100, Qt::AlignRight, 8},
}};

// Category text of both categories; validity in its short form.
constexpr int kBothCategories = 0;
constexpr int kShortValidity = 2;

}  // namespace

DocumentListModel::DocumentListModel(QObject* parent) : QAbstractTableModel(parent) {
    // Titles start as the table's captions; setHeaderData may replace them later.
    for (const Column& column : kColumns) Titles << QString::fromUtf8(column.caption);
}

void DocumentListModel::SetRowCount(int rows) {
    beginResetModel();
    Rows = rows;
    endResetModel();
}

void DocumentListModel::SetSortMark(int key, bool ascending) {
    SortKey = key;
    Ascending = ascending;
    // Every section is announced, because both the previously marked column and the newly marked
    // one change their picture.
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int DocumentListModel::ColumnTag(int column) {
    return column >= 0 && column < kColumnCount ? kColumns[column].tag : -1;
}

int DocumentListModel::ColumnWidth(int column) {
    return column >= 0 && column < kColumnCount ? kColumns[column].width : 0;
}

QString DocumentListModel::WidestFixedText(int column) const {
    // A date whose day and month both have two digits, used only to measure text width.
    const QDate widestDate(2000, 12, 30);
    switch (column) {
        // At least 1, so an empty list still measures one digit. With 250 rows the text is "250".
        case 1: return QString::number(std::max(Rows, 1));
        case 6: return ShortDateText(widestDate);
        case 7:
        case 8: return QStringLiteral("99");
        case 9: return IsoDateText(widestDate);
        default: return {};
    }
}

_DA_Item* DocumentListModel::ItemAt(int row) const {
    if (!Documents || row < 0 || row >= Rows) return nullptr;
    // Rows bounds the index; the item itself is looked up in the documents' display order.
    return Documents->VisibleItem(row);
}

QString DocumentListModel::CellText(int row, int column) const {
    const _DA_Item* item = ItemAt(row);
    if (!item) return {};
    switch (column) {
        // LP numbers rows from 1 by display position, so it changes whenever the order or the
        // filter does.
        case 1: return QString::number(row + 1);
        case 2: return item->Name;
        case 3: return item->CategoryText(kBothCategories);
        case 4: return item->PersonsText;
        case 5: return item->ObjectsText;
        case 6: return item->ValidityText(kShortValidity);
        case 7: return QString::number(item->Files.Count());
        case 8: return QString::number(item->Photos.Count());
        case 9: return item->InsertDate;
        default: return {};
    }
}

QColor DocumentListModel::RowColour(int row) {
    return row % 2 == 1 ? QColor(255, 255, 225) : QColor(255, 255, 253);
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole: return CellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            // Every column gains vertical centring on top of its horizontal alignment.
            return QVariant::fromValue(Qt::Alignment(kColumns[index.column()].alignment | Qt::AlignVCenter));
        case Qt::BackgroundRole: return RowColour(index.row());
        default: return {};
    }
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    switch (role) {
        case Qt::DisplayRole: return Titles[section];
        case Qt::DecorationRole:
            // SortKey starts at 0, which marks no column. Columns with key -1 never match a
            // positive key.
            if (SortKey > 0 && kColumns[section].tag == SortKey) return ProgramIcon(Ascending ? 13 : 14);
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(kColumns[section].alignment | Qt::AlignVCenter));
        default: return {};
    }
}

bool DocumentListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return false;
    // Only the display and edit roles change a title; both store the same text.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
    Titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
