#include "output/pnm_file.h"

#include "output/whole_file_writer.h"

#include <QIODevice>

namespace {

bool IsWhiteOnBlackLineArt(const QImage& image) {
    const QList<QRgb> colours = image.colorTable();
    return image.format() == QImage::Format_Mono && colours.size() == 2 && qGray(colours[0]) == 255 &&
           qGray(colours[1]) == 0;
}

}  // namespace

bool WritePnmFile(const QImage& image, const QString& path) {
    if (image.isNull()) return false;
    QImage lines;
    char kind = '6';
    qsizetype bytesPerLine = qsizetype(image.width()) * 3;
    if (IsWhiteOnBlackLineArt(image)) {
        lines = image;
        kind = '4';
        bytesPerLine = (qsizetype(image.width()) + 7) / 8;
    } else if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16) {
        lines = image.convertToFormat(QImage::Format_Grayscale8);
        kind = '5';
        bytesPerLine = image.width();
    } else {
        lines = image.convertToFormat(QImage::Format_RGB888);
    }
    if (lines.isNull()) return false;

    QByteArray header = QByteArrayLiteral("P") + kind + '\n' + QByteArray::number(lines.width()) + ' ' +
                        QByteArray::number(lines.height()) + '\n';
    if (kind != '4') header += "255\n";
    // A scanner's page is a working file: it is made a JPEG at once.
    return WriteWholeFile(
        path,
        [&](QIODevice& file) {
            if (file.write(header) != header.size()) return false;
            for (int y = 0; y < lines.height(); ++y) {
                const char* line = reinterpret_cast<const char*>(lines.constScanLine(y));
                if (file.write(line, bytesPerLine) != bytesPerLine) return false;
            }
            return true;
        },
        FileDurability::Unsynced);
}
