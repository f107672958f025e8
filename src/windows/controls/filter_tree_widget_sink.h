#pragma once

#include "data/filter_tree_sink.h"

#include <QList>

class QTreeWidget;

// The main window's filter tree as the place the archive model puts its
// entries: each node carries its entry as data (Qt::UserRole) and the
// picture of its image index from the program's image list.
class FilterTreeWidgetSink : public FilterTreeSink {
public:
    explicit FilterTreeWidgetSink(QTreeWidget* view) : View(view) {}

    void BeginUpdate() override;
    void EndUpdate() override;
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, _DA_Kategory* entry,
                             int imageIndex) override;

    // The entry a node shows; null for a null node.
    static _DA_Kategory* EntryOf(const QTreeWidgetItem* node);

private:
    QTreeWidget* View;
    // A fill's top-level nodes, built apart from the view and added to it at
    // once by EndUpdate: each node added to a shown view on its own costs a
    // notification of the view.
    QList<QTreeWidgetItem*> PendingTopLevel;
};
