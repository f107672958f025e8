#pragma once

#include <QImage>
#include <QString>

class P_DocFiles;

// The pictures behind the image tools' thumbnails and preview, drawn into
// images with no window involved; the windows only copy them onto the screen.
// Cells lie where thumbnail_geometry puts them.

inline constexpr int kStripMargin = 10;  // inside each strip cell
inline constexpr int kListMargin = 5;    // inside each thumbnail list cell

// The horizontal strip of `files` for a strip `h` pixels high: StripWidth wide,
// white, each file fitted into its cell.
QImage RenderStripImage(const P_DocFiles& files, int h);

// The vertical thumbnail list, `width` pixels wide, ListHeight high, with
// cells `cellWidth` wide. Records each image's own size (0 × 0 when it cannot
// be read) in its entry.
QImage RenderThumbnailListImage(P_DocFiles& files, int width, int cellWidth);

// A `width` × `height` picture of the image `path` fitted into it with
// `margin` (see DrawImageInCell); never more than kMaxDrawnPixels, a box too
// tall for that getting a picture of its top.
QImage RenderPreviewImage(int width, int height, int margin, const QString& path, quint32 background, bool topAlign);
