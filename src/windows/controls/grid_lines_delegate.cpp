/*
 * Paints the item as usual, then grey lines on its right and bottom edges; the neighbouring cells
 * supply the left and top lines.
 */
#include "windows/controls/grid_lines_delegate.h"

#include <QPainter>

namespace {
const QColor kGridColour(0xd8, 0xd8, 0xd8);
}

void GridLinesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // save and restore keep this pen from reaching later painting with the same painter.
    painter->save();
    painter->setPen(kGridColour);
    const QRect cell = option.rect;
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}
