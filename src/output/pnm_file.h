#pragma once

#include "lang/failure_reason.h"

#include <QImage>
#include <QString>

#include <memory>

// Writes `image` as a binary portable anymap, the plain lossless form a
// scanner's page is kept in until it is made a JPEG: line art (a Mono image
// whose first colour is white and second black) as a bitmap (P4), gray as an
// 8-bit graymap (P5), anything else as an 8-bit pixmap (P6); 16-bit samples
// are reduced to 8. The image's resolution is kept in a header comment,
// since the format has no place for it. The file is replaced only when written whole, and left
// to the system's cache (it is a working file). False when the image is null
// or the file cannot be written; `why`, when given, then receives the reason
// of the failed write.
bool WritePnmFile(const QImage& image, const QString& path, FailureCause* why = nullptr);

class JpegLineSource;

// The picture of a binary portable anymap file as WritePnmFile makes it (P4,
// or P5 and P6 with 255 as the largest value; comments allowed in the
// header), read a band of lines at a time for the JPEG encoder, with the
// resolution WritePnmFile kept (else the encoder's own): the file is never
// held whole. Null when the file cannot be opened or is no such file.
std::unique_ptr<JpegLineSource> OpenPnmLines(const QString& path);
