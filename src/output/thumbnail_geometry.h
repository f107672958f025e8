#pragma once

#include "platform/pixel_rect.h"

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
