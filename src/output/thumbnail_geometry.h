#pragma once

#include "platform/pixel_rect.h"

#include <QSize>
#include <QtGlobal>

// Where the thumbnails of the image tools lie. Hit tests use these cells
// alone, so a click never needs a drawing.

// The horizontal photo strip of strip height `h`: cells h wide from y = 5 to
// h - 5, the first from x = 20, each next one h + 20 further right.
PixelRect StripCell(int index, int h);
// n cells and a gap of 20 before, between and after them.
int StripWidth(int count, int h);

// The vertical thumbnail list with cells `cellWidth` wide: the first from
// (10, 5) to (10 + cellWidth, 155), each next one 170 lower.
PixelRect ListCell(int index, int cellWidth);
// n cells of 160 and a gap of 10 before, between and after them.
int ListHeight(int count);

// Left and top inclusive, right and bottom exclusive.
bool CellContains(const PixelRect& cell, int x, int y);

// The selection marker's rectangle around a cell: 6 wider on the left and
// right, 4 on the top and bottom.
PixelRect SelectionAround(const PixelRect& cell);

// The most pixels a picture of one image may take on the screen (the large
// preview, which follows the image's proportions): 16 megapixels, 64 MB in
// 32-bit colour, more than a long receipt or a page-long screenshot needs.
inline constexpr qint64 kMaxDrawnPixels = qint64(1) << 24;

// The height of a preview `width` pixels wide for an image of `image` pixels:
// the height that keeps its proportions, but at least room for one line of
// the image inside `margin` on either side, and at most what keeps the
// preview within kMaxDrawnPixels. An image thinner than these bounds allow
// is then fitted into them, a thin line.
int PreviewHeight(QSize image, int width, int margin);
