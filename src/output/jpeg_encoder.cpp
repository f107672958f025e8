#include "output/jpeg_encoder.h"

#include <QImageWriter>
#include <QSaveFile>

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
    QSaveFile file(path);
    // A file in a folder we may write into but not create files in is
    // overwritten in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
