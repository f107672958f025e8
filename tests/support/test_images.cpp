#include "support/test_images.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <cstdlib>

QImage QuadrantImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const int midX = width / 2;
    const int midY = height / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, midX, midY, QColor::fromRgba(kTopLeftColour));
    painter.fillRect(midX, 0, width - midX, midY, QColor::fromRgba(kTopRightColour));
    painter.fillRect(0, midY, midX, height - midY, QColor::fromRgba(kBottomLeftColour));
    painter.fillRect(midX, midY, width - midX, height - midY, QColor::fromRgba(kBottomRightColour));
    return image;
}

namespace {

// An APP1 segment holding a big-endian TIFF block with one IFD entry: the
// orientation tag 0x0112, type SHORT, count 1.
QByteArray ExifOrientationSegment(int orientation) {
    QByteArray tiff = QByteArray::fromHex(
        "4D4D002A00000008"  // "MM", 42, first IFD at offset 8
        "0001"              // one entry
        "011200030000000100");
    tiff += char(orientation);
    tiff += QByteArray::fromHex(
        "0000"        // value padding
        "00000000");  // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment = QByteArray::fromHex("FFE1");
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return segment + payload;
}

}  // namespace

bool WriteJpegWithOrientation(const QImage& image, const QString& path, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 95)) return false;
    jpeg.insert(2, ExifOrientationSegment(orientation));  // right after the start-of-image marker
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

bool ColoursNear(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}
