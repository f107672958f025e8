/*
 * Measures how a view draws a selected row. It first makes the view reachable by bringing its
 * pages forward in any stacked widgets, gives it at least three rows of sample text, and enlarges
 * it if it is tiny. It then selects the second row and grabs the viewport as an image. From the
 * inner pixels of the row cells it finds the most frequent colour of the selected row and of the
 * first row, then reports the strongest contrast of any selected pixel against that background and
 * how far the two backgrounds differ.
 */
#include "support/gui/selection_look.h"

#include <QAbstractItemView>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kSample = QStringLiteral("Wzór tekstu WWW");

void bringForward(QWidget* widget) {
    // Makes each level current in its stacked widget, from the view up to its window, so the view
    // is actually shown.
    for (QWidget* child = widget; child && !child->isWindow(); child = child->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget())) stack->setCurrentWidget(child);
}

void giveRows(QAbstractItemView* view) {
    if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
        while (tree->topLevelItemCount() < 3) {
            auto* item = new QTreeWidgetItem(tree);
            // At least one column, so a tree that has no columns still gets text.
            for (int column = 0; column < std::max(1, tree->columnCount()); ++column) item->setText(column, kSample);
        }
        return;
    }
    if (auto* list = qobject_cast<QListWidget*>(view)) {
        while (list->count() < 3) list->addItem(kSample);
        return;
    }
    if (auto* table = qobject_cast<QTableWidget*>(view)) {
        if (table->rowCount() >= 3) return;
        table->setRowCount(3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                table->setItem(row, column, new QTableWidgetItem(kSample));
        return;
    }
    // Views on other models keep their model if it already has three rows; otherwise they get a
    // three-row standard model owned by the view.
    if (view->model() && view->model()->rowCount() >= 3) return;
    // Keeps the old column count, with a minimum of 1.
    const int columns = view->model() ? std::max(1, view->model()->columnCount()) : 1;
    auto* model = new QStandardItemModel(3, columns, view);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < columns; ++column) model->setItem(row, column, new QStandardItem(kSample));
    view->setModel(model);
}

double luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // Relative luminance of an sRGB channel: linear below the threshold and a power curve
        // above it.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter luminance plus 0.05 divided by the darker plus 0.05. For example, white on black
    // gives 1.05 / 0.05 = 21, and identical colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The row's cells in the viewport, each without its edges, where grid lines
// and focus frames are drawn.
QList<QRect> rowCells(QAbstractItemView* view, int row) {
    QList<QRect> cells;
    const QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QRect cell =
            view->visualRect(model->index(row, column)).adjusted(2, 2, -2, -2) & view->viewport()->rect();
        // Cells that are 4 px or less across after the inset hold no usable pixels and are
        // dropped.
        if (cell.width() > 4 && cell.height() > 4) cells << cell;
    }
    return cells;
}

QRgb mostFrequent(const QImage& image, const QList<QRect>& cells) {
    QHash<QRgb, int> counts;
    for (const QRect& cell : cells)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) ++counts[image.pixel(x, y)];
    // Returns 0 when there are no pixels; on a tie, whichever colour the hash yields first wins.
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) best = it.key(), bestCount = it.value();
    return best;
}

}  // namespace

SelectedRowLook MeasureSelectedRow(QAbstractItemView* view) {
    bringForward(view);
    giveRows(view);
    // A view under 120x80 grows to at least 300 wide and 150 high; for example, 100x200 becomes
    // 300x150.
    if (view->width() < 120 || view->height() < 80) view->resize(std::max(view->width(), 300), 150);
    const QModelIndex first = view->model()->index(0, 0);
    const QModelIndex second = view->model()->index(1, 0);
    view->scrollToTop();
    view->selectionModel()->setCurrentIndex(
        second, QItemSelectionModel::ClearAndSelect |
                    (view->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                                : QItemSelectionModel::NoUpdate));
    // Selects the index explicitly as well, in case setting the current index left it unselected.
    view->selectionModel()->select(second, QItemSelectionModel::Select);

    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QRect> selectedCells = rowCells(view, second.row());
    const QList<QRect> otherCells = rowCells(view, first.row());
    SelectedRowLook look;
    // If either row has no measurable cell, the look is returned as default-constructed.
    if (selectedCells.isEmpty() || otherCells.isEmpty()) return look;
    const QRgb background = mostFrequent(image, selectedCells);
    for (const QRect& cell : selectedCells)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                look.TextContrast = std::max(look.TextContrast, contrast(background, image.pixel(x, y)));
    const QRgb other = mostFrequent(image, otherCells);
    // The largest per-channel difference (0 to 255) between the selected row's background and the
    // first row's.
    look.BackgroundDifference =
        std::max({std::abs(qRed(background) - qRed(other)), std::abs(qGreen(background) - qGreen(other)),
                  std::abs(qBlue(background) - qBlue(other))});
    return look;
}
