#include "support/test_images.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <cstdlib>
#include <cstring>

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

bool WriteQuadrantJpeg(const QString& path, int width, int height) {
    // Line by line, as a photo of tens of megapixels takes long to paint.
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) return false;
    const int midX = width / 2;
    for (int half = 0; half < 2; ++half) {
        const QRgb left = half == 0 ? kTopLeftColour : kBottomLeftColour;
        const QRgb right = half == 0 ? kTopRightColour : kBottomRightColour;
        const int first = half == 0 ? 0 : height / 2;
        const int last = half == 0 ? height / 2 : height;
        uchar* line = image.scanLine(first);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = x < midX ? left : right;
            line[x * 3] = uchar(qRed(colour));
            line[x * 3 + 1] = uchar(qGreen(colour));
            line[x * 3 + 2] = uchar(qBlue(colour));
        }
        for (int y = first + 1; y < last; ++y) std::memcpy(image.scanLine(y), line, size_t(width) * 3);
    }
    return image.save(path, "JPEG", 90);
}

namespace {

quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray BigEndian(quint32 value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    return BigEndian(quint32(data.size())) + type + data + BigEndian(Crc32(type + data));
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

bool WritePngHeaderOnly(const QString& path, int width, int height) {
    // 8-bit RGB, deflate, no filter method, no interlace.
    const QByteArray header =
        BigEndian(quint32(width)) + BigEndian(quint32(height)) + QByteArray::fromHex("0802000000");
    // The pixel data only begins: a deflate stream's header.
    return WriteBytes(path, QByteArray::fromHex("89504E470D0A1A0A") + PngChunk("IHDR", header) +
                                PngChunk("IDAT", QByteArray::fromHex("789C")) + PngChunk("IEND", QByteArray()));
}

bool WriteDamagedPng(const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QuadrantImage(64, 64).save(&buffer, "PNG")) return false;
    const qsizetype data = png.indexOf("IDAT");
    if (data < 0) return false;
    png[data + 10] = char(png[data + 10] ^ 0x5A);
    return WriteBytes(path, png);
}

bool WriteNotAnImage(const QString& path) {
    return WriteBytes(path, "Faktura nr 12/2024\nDo zapłaty: 120,00 zł\n");
}

bool ColoursNear(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}
