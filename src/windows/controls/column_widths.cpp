/*
 * Adds the style's focus-frame margin plus one pixel on each side, and two more pixels, to the
 * text's advance in the view's font.
 */
#include "windows/controls/column_widths.h"

#include <QAbstractItemView>
#include <QStyle>

int CellWidthForText(const QAbstractItemView* view, const QString& text) {
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}
