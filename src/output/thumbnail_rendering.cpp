/*
 * Paints the strip, the thumbnail list and the preview into off-screen RGB32 images with QPainter.
 * Cells come from thumbnail_geometry and are filled by DrawImageInCell. The list pass also writes
 * each image's own size back into its file entry.
 */
#include "output/thumbnail_rendering.h"

#include "data/doc_files.h"
#include "output/image_drawing.h"
#include "output/thumbnail_geometry.h"

#include <QPainter>

#include <algorithm>

namespace {

QImage NewWhiteImage(int width, int height) {
    // Negative sizes are clamped to 0, which gives a null image rather than an invalid size. The
    // callers return that null image without painting on it.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

QImage RenderStripImage(const P_DocFiles& files, int h) {
    QImage strip = NewWhiteImage(StripWidth(files.Count(), h), h);
    // A strip height of 0 or less leaves a null image, which is returned blank.
    if (strip.isNull()) return strip;
    QPainter canvas(&strip);
    for (int i = 0; i < files.Count(); ++i)
        DrawImageInCell(canvas, StripCell(i, h), kStripMargin, files.Item(i)->FullPath(), kCellBackground, false);
    return strip;
}

QImage RenderThumbnailListImage(P_DocFiles& files, int width, int cellWidth) {
    QImage list = NewWhiteImage(width, ListHeight(files.Count()));
    if (list.isNull()) return list;
    QPainter canvas(&list);
    for (int i = 0; i < files.Count(); ++i) {
        P_DocFile* file = files.Item(i);
        PixelRect imageSize;
        DrawImageInCell(canvas, ListCell(i, cellWidth), kListMargin, file->FullPath(), kCellBackground, false,
                        &imageSize);
        // DrawImageInCell reports the source image's size through imageSize, and that size is
        // stored on the entry.
        file->ImageWidth = imageSize.width();
        file->ImageHeight = imageSize.height();
    }
    return list;
}

QImage RenderPreviewImage(int width, int height, int margin, const QString& path, quint32 background, bool topAlign) {
    width = std::max(width, 0);
    // The height is limited to kMaxDrawnPixels / width, so a box that is too tall is cut at its
    // bottom. For width 1000 that is at most 16777 rows. A width of 0 forces height 0, and so a
    // null image.
    height = static_cast<int>(std::clamp<qint64>(height, 0, width > 0 ? kMaxDrawnPixels / width : 0));
    QImage preview(width, height, QImage::Format_RGB32);
    if (preview.isNull()) return preview;
    QPainter canvas(&preview);
    DrawImageInCell(canvas, PixelRect{0, 0, width, height}, margin, path, background, topAlign);
    return preview;
}
