#include "output/image_drawing.h"

#include "output/image_file_reader.h"
#include "output/pixel_math.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr quint32 kOutlineColour = 0xB2B2B2;  // RGB (178, 178, 178)
constexpr quint32 kFrameColour = 0xFFFFFF;
constexpr int kPlaceholderBandAlpha = 128;
constexpr int kFrameWidth = 3;
constexpr int kPlaceholderBandWidth = 4;
constexpr int kSelectionInset = 2;
constexpr qreal kSelectionRadius = 5;

QColor Colour(quint32 colour, int alpha = 255) {
    return QColor::fromRgba(ColorToArgb(colour, alpha));
}

QPen OutlinePen() {
    return QPen(Colour(kOutlineColour), 1);
}

// A 1-pixel line runs through pixel centres, so the outline of (x, y, w, h)
// covers the columns x and x + w and the rows y and y + h, crisp under
// anti-aliasing.
void Outline(QPainter& canvas, const QRect& rect) {
    canvas.setPen(OutlinePen());
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRectF(rect).translated(0.5, 0.5));
}

void DrawFramed(QPainter& canvas, const QRect& rect) {
    canvas.fillRect(rect, Colour(kFrameColour));
    Outline(canvas, rect);
}

void DrawPlaceholder(QPainter& canvas, const QRect& inner) {
    const int band = kPlaceholderBandWidth;
    canvas.fillRect(inner.adjusted(-band, -band, band, band), Colour(kOutlineColour, kPlaceholderBandAlpha));
    DrawFramed(canvas, inner.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth));
}

// Where an image of `image` pixels is drawn inside `inner`. An image far
// thinner than the area is still drawn, one pixel across.
QRect FittedRect(const QRect& inner, QSize image, bool topAlign) {
    if (inner.isEmpty()) return QRect(inner.topLeft(), QSize(0, 0));
    const double sx = double(inner.width()) / image.width();
    const double sy = double(inner.height()) / image.height();
    double scale = sx;
    int dx = 0;
    int dy = 0;
    if (sy >= sx) {
        if (!topAlign) dy = TruncPixels((inner.height() - image.height() * sx) * 0.5);
    } else {
        scale = sy;
        dx = TruncPixels((inner.width() - image.width() * sy) * 0.5);
    }
    const auto drawn = [](double length) { return std::max(TruncPixels(length), 1); };
    return QRect(inner.left() + dx, inner.top() + dy, drawn(image.width() * scale), drawn(image.height() * scale));
}

}  // namespace

QRgb ColorToArgb(quint32 colour, int alpha) {
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    return qRgba(red, green, blue, alpha);
}

void DrawRoundedSelection(QPainter& canvas, const PixelRect& rect, quint32 colour, int alpha) {
    const int inset = kSelectionInset;
    QPainterPath path;
    path.addRoundedRect(
        QRectF(rect.left + inset + 0.5, rect.top + inset + 0.5, rect.width() - 2 * inset, rect.height() - 2 * inset),
        kSelectionRadius, kSelectionRadius);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.fillPath(path, Colour(colour, alpha));
    canvas.strokePath(path, OutlinePen());
    canvas.restore();
}

bool DrawImageInCell(QPainter& canvas, const PixelRect& cell, int margin, const QString& imagePath, quint32 background,
                     bool topAlign, PixelRect* imageSize) {
    const QRect cellRect(cell.left, cell.top, cell.width(), cell.height());
    const int innerWidth = cell.width() - 2 * margin;
    const int innerHeight = cell.height() - 2 * margin;
    const QRect inner(cell.left + (cell.width() - innerWidth) / 2, cell.top + (cell.height() - innerHeight) / 2,
                      innerWidth, innerHeight);

    ImageFileReader reader(imagePath);
    QSize own = reader.size();
    QRect drawn;
    QImage image;
    if (!own.isEmpty()) {
        drawn = FittedRect(inner, own, topAlign);
        // Decoded at the size drawn: a photo of megapixels is never decoded whole for a thumbnail.
        // A photo cut off is shown as far as it goes, as image viewers show it.
        if (!drawn.isEmpty()) {
            image = reader.read(drawn.size(), ImageFileReader::Damaged::PartShown);
            if (image.isNull()) own = QSize(0, 0);
        }
    }
    if (imageSize) *imageSize = PixelRect{0, 0, own.width(), own.height()};

    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.fillRect(cellRect, Colour(background));
    const bool readable = !own.isEmpty();
    if (readable) {
        DrawFramed(canvas, drawn.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth));
        if (!image.isNull()) canvas.drawImage(drawn.topLeft(), image);
    } else {
        DrawPlaceholder(canvas, inner);
    }
    canvas.restore();
    return readable;
}
