#include "output/jpeg_encoder.h"

#include "output/whole_file_writer.h"

#include <QImageWriter>

int GetEncoderClsid(const QString& mimeType, QByteArray& encoder) {
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        if (QString::fromLatin1(types[i]) != mimeType) continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types[i]);
        if (formats.isEmpty()) continue;
        encoder = formats.first();
        return static_cast<int>(i);
    }
    return -1;
}

bool WriteJpegFile(const QImage& image, const QString& path, int quality) {
    QByteArray format;
    if (GetEncoderClsid(QStringLiteral("image/jpeg"), format) < 0) return false;
    return WriteWholeFile(path, [&](QIODevice& file) {
        QImageWriter writer(&file, format);
        writer.setQuality(quality);
        return writer.write(image);
    });
}
