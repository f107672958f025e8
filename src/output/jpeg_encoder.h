#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Looks up the image writer for a MIME type ("image/jpeg"), matched exactly.
// Returns its index among the writable MIME types and puts the writer's
// format name (what QImageWriter takes) into `encoder`; -1 when no writer has
// that type, `encoder` then unchanged.
int GetEncoderClsid(const QString& mimeType, QByteArray& encoder);

// Writes `image` as a baseline JPEG file; `quality` 0-100, or -1 for the
// encoder's default. A file of that name is replaced only when the whole new
// file could be written. False when no JPEG writer exists or writing failed.
bool WriteJpegFile(const QImage& image, const QString& path, int quality = -1);
