#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class _DA_Item;
class _DA_Items;

// The document list as a virtual list: nothing is stored here; every shown
// cell asks the documents' display order for its row (_DA_Items::VisibleItem)
// when the view paints it. The row count changes only through SetRowCount,
// so a reload, a filter change or a sort costs one count change however many
// documents there are.
class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 10;

    explicit DocumentListModel(QObject* parent = nullptr);

    // The documents shown (null shows nothing).
    void SetDocuments(_DA_Items* documents) { Documents = documents; }
    // Sets the row count (one reset of the view, which then drops its
    // selection).
    void SetRowCount(int rows);
    // The header picture: the column whose sort key equals key shows picture
    // 13 (ascending) or 14 (descending); every other column none.
    void SetSortMark(int key, bool ascending);

    // The sort key of a column (its Tag): -1 for the hidden column and "LP".
    static int ColumnTag(int column);
    static int ColumnWidth(int column);
    // The document at a row of the display order, or null.
    _DA_Item* ItemAt(int row) const;
    // The text of a cell (the sub-items of the row's item).
    QString CellText(int row, int column) const;
    // The widest text a column of numbers or dates shows: the last row's
    // number ("LP"), a date (validity, insert date), a count of two digits
    // (files, photos); empty for the columns of free text.
    QString WidestFixedText(int column) const;
    // The background of a row: pale yellow on odd positions (counted from 0),
    // an almost white yellow on even ones.
    static QColor RowColour(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column's title (the display role of a column); the layout's titles
    // until then.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    _DA_Items* Documents = nullptr;
    int Rows = 0;
    int SortKey = 0;
    bool Ascending = true;
    QStringList Titles;
};
