#pragma once

#include <QString>

class QTreeWidgetItem;
class _DA_Kategory;

// Where _DA_Baza::FillFilterTreeView puts the filter tree's nodes. The data
// layer knows no widgets: the main window implements this over its tree
// widget.
class FilterTreeSink {
public:
    virtual ~FilterTreeSink() = default;

    // Around a fill, whose nodes are all added in between: the view may hold
    // back showing them (and repainting) until EndUpdate.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // Adds a node with the text as the last child of parent (a top-level node
    // when parent is null); entry becomes the node's data (valid until the
    // tree is rebuilt) and imageIndex (-1: none) its picture in the image
    // list, both normal and selected. Returns the new node.
    virtual QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, _DA_Kategory* entry,
                                     int imageIndex) = 0;
};
