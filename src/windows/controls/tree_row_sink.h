#pragma once

#include "data/list_row_sink.h"

class QTreeWidget;
class QTreeWidgetItem;

// The rows of a dictionary list put into a report-style tree widget: column
// 0 (the caption) stays empty, sub-item n goes into column n + 1 with the
// alignment of that column's header, and the record is the row's data.
class TreeRowSink : public ListRowSink {
public:
    explicit TreeRowSink(QTreeWidget* view) : View(view) {}

    int AddRow(const QStringList& subItems, P_Object* record) override;
    void SelectAndShowRow(int row) override;

    // The record a row was filled from; null for a row without one.
    static P_Object* RecordOf(const QTreeWidgetItem* row);

private:
    QTreeWidget* View;
};
