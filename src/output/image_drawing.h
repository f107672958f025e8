#pragma once

#include "platform/pixel_rect.h"

#include <QRgb>
#include <QString>
#include <QtGlobal>

class QPainter;

// Colours are given as 0x00BBGGRR (red in the lowest byte), as the program
// stores them; the drawing turns them into ARGB.
inline constexpr quint32 kPreviewBackground = 14938354;  // RGB (242, 240, 227)
inline constexpr quint32 kSelectionColour = 15832916;    // RGB (84, 151, 241)
inline constexpr int kSelectionAlpha = 25;
inline constexpr quint32 kCellBackground = 0xFFFFFF;  // white

// 0x00BBGGRR colour and alpha 0-255 -> ARGB (alpha << 24 | red << 16 |
// green << 8 | blue). The high byte of `colour` is ignored.
QRgb ColorToArgb(quint32 colour, int alpha);

// The selection marker over a thumbnail cell: a path with corners rounded by
// 5 pixels around `rect` shrunk by 2 on every side, filled with `colour` at
// `alpha` and outlined with the 1-pixel grey pen. Anti-aliased.
void DrawRoundedSelection(QPainter& canvas, const PixelRect& rect, quint32 colour, int alpha);

// Draws the image file `imagePath` fitted into `cell`:
// - the cell is filled with `background`; the inner area is the cell less
//   `margin` on every side;
// - the image is scaled (up or down) to fill the inner area's width, centred
//   vertically (at its top with `topAlign`), or, when it is relatively
//   taller, to fill its height, centred horizontally; a side that would come
//   out under one pixel is drawn one pixel long; it sits on a white frame
//   3 pixels wider on every side, outlined in grey;
// - a file that cannot be read gets a placeholder frame over the whole inner
//   area instead, and the result is false.
// `imageSize`, when given, receives (0, 0, width, height) of the upright image
// (camera orientation applied), or all zero when it cannot be read.
bool DrawImageInCell(QPainter& canvas, const PixelRect& cell, int margin, const QString& imagePath, quint32 background,
                     bool topAlign, PixelRect* imageSize = nullptr);
