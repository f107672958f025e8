/*
 * Fills a QTreeWidget for FilterTreeSink callers. BeginUpdate stops repaints and AddNode builds
 * items. EndUpdate then adds the held top-level items in one call and repaints, so it must follow
 * the AddNode calls or top-level nodes never reach the view.
 */
#include "windows/controls/filter_tree_widget_sink.h"

#include "windows/program_images.h"

#include <QTreeWidget>

void FilterTreeWidgetSink::BeginUpdate() {
    View->setUpdatesEnabled(false);
}

void FilterTreeWidgetSink::EndUpdate() {
    View->addTopLevelItems(PendingTopLevel);
    PendingTopLevel.clear();
    View->setUpdatesEnabled(true);
}

QTreeWidgetItem* FilterTreeWidgetSink::AddNode(QTreeWidgetItem* parent, const QString& text, _DA_Kategory* entry,
                                               int imageIndex) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    // A child node joins its parent when it is constructed; only top-level nodes wait in
    // PendingTopLevel.
    if (!parent) PendingTopLevel.append(node);
    node->setText(0, text);
    // The entry is stored as void*, and EntryOf casts it back; the image index is kept in the next
    // role.
    node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry)));
    node->setData(0, Qt::UserRole + 1, imageIndex);
    node->setIcon(0, ProgramIcon(imageIndex));
    return node;
}

_DA_Kategory* FilterTreeWidgetSink::EntryOf(const QTreeWidgetItem* node) {
    if (!node) return nullptr;
    return static_cast<_DA_Kategory*>(node->data(0, Qt::UserRole).value<void*>());
}
