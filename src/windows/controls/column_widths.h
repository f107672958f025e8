#pragma once

#include <QString>

class QAbstractItemView;

// The width a cell of the view needs to show text whole, measured with the
// view's own font and style: the text, the style's margin on both sides and
// the grid line. (A header's own need is QHeaderView::sectionSizeHint, which
// counts the picture it shows.)
int CellWidthForText(const QAbstractItemView* view, const QString& text);
