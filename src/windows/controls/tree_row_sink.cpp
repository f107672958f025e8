/*
 * Fills a QTreeWidget with top-level rows from a list sink. Each row's record pointer is stored in
 * column 0 under Qt::UserRole, so RecordOf can map a row back to its record.
 */
#include "windows/controls/tree_row_sink.h"

#include <QTreeWidget>

namespace {
constexpr int kRecordRole = Qt::UserRole;
}

int TreeRowSink::AddRow(const QStringList& subItems, P_Object* record) {
    auto* row = new QTreeWidgetItem(View);
    const QTreeWidgetItem* header = View->headerItem();
    // Sub-items beyond the view's columns are dropped. With 3 columns, only sub-items 0 and 1 are
    // set, into columns 1 and 2.
    for (int i = 0; i < subItems.size() && i + 1 < View->columnCount(); ++i) {
        row->setText(i + 1, subItems[i]);
        row->setTextAlignment(i + 1, Qt::Alignment(header->textAlignment(i + 1)));
    }
    row->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(record)));
    // The returned index is the row's position among the top-level items.
    return View->indexOfTopLevelItem(row);
}

void TreeRowSink::SelectAndShowRow(int row) {
    QTreeWidgetItem* item = View->topLevelItem(row);
    if (!item) return;
    View->setCurrentItem(item);
    item->setSelected(true);
    View->scrollToItem(item);
}

P_Object* TreeRowSink::RecordOf(const QTreeWidgetItem* row) {
    return row ? static_cast<P_Object*>(row->data(0, kRecordRole).value<void*>()) : nullptr;
}
