#pragma once

#include <QStyledItemDelegate>

// Draws each item as the style does, then a thin grey line along its right
// and bottom edges: the grid of a report list, without a style sheet (a style
// sheet on the items would take the selection's colours from the palette
// away from the style, and a selected row could no longer be read).
class GridLinesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
