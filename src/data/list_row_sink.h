#pragma once

#include <QStringList>

class P_Object;

// Where a dictionary list puts its rows when it fills a list view. The data
// layer knows no widgets: the window implements this over its list control.
class ListRowSink {
public:
    virtual ~ListRowSink() = default;

    // Appends a row whose caption stays empty and whose sub-items are the
    // texts, in order; record becomes the row's data (a record inside the
    // list, valid until the list changes). Returns the new row's index.
    virtual int AddRow(const QStringList& subItems, P_Object* record) = 0;

    // Makes the row selected and focused and scrolls it fully into view.
    virtual void SelectAndShowRow(int row) = 0;
};
