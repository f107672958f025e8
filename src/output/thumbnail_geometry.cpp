/*
 * Places the image tools' thumbnail cells, sizes the strip and list that hold them, tests clicks
 * against the cells and picks the preview's height, all from fixed pixel constants.
 */
#include "output/thumbnail_geometry.h"

#include <algorithm>

namespace {

constexpr int kStripGap = 20;
constexpr int kStripCellInset = 5;  // above and below the strip's cells
constexpr int kListLeft = 10;
constexpr int kListTop = 5;
constexpr int kListCellHeight = 150;
constexpr int kListPitch = 170;
// Each list cell's slot plus one gap is 160 + 10 = 170, the same as kListPitch, so ListHeight ends
// where the cells end. For 2 cells it is 2 × 160 + 3 × 10 = 350, and the last cell reaches 5 + 170
// + 150 = 325.
constexpr int kListSlot = 160;
constexpr int kListGap = 10;

}  // namespace

PixelRect StripCell(int index, int h) {
    // For h = 100 and index 1: left = 20 + 1 × 120 = 140, so the cell spans x 140 to 240 and y 5
    // to 95.
    const int left = kStripGap + index * (h + kStripGap);
    return PixelRect{left, kStripCellInset, left + h, h - kStripCellInset};
}

int StripWidth(int count, int h) {
    return count * h + (count + 1) * kStripGap;
}

PixelRect ListCell(int index, int cellWidth) {
    const int top = kListTop + index * kListPitch;
    return PixelRect{kListLeft, top, kListLeft + cellWidth, top + kListCellHeight};
}

int ListHeight(int count) {
    return count * kListSlot + (count + 1) * kListGap;
}

bool CellContains(const PixelRect& cell, int x, int y) {
    return x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
}

PixelRect SelectionAround(const PixelRect& cell) {
    return PixelRect{cell.left - 6, cell.top - 4, cell.right + 6, cell.bottom + 4};
}

int PreviewHeight(QSize image, int width, int margin) {
    if (image.isEmpty() || width <= 0) return 0;
    // The product is taken in 64 bits so that a tall image times a wide preview cannot overflow an
    // int.
    const qint64 proportional = qint64(image.height()) * width / image.width();
    const qint64 most = kMaxDrawnPixels / width;
    const qint64 least = 2 * qint64(margin) + 1;
    // The lower bound is itself capped by `most`, so the pixel cap always wins. For 1000 × 100 at
    // width 500 and margin 10, proportional is 50 and least is 21, giving 50. For 1000 × 1 it is
    // 0, so 21.
    return static_cast<int>(std::max(std::min(proportional, most), std::min(least, most)));
}
