#pragma once

#include <QImage>
#include <QString>

// Writes `image` as a binary portable anymap, the plain lossless form a
// scanner's page is kept in until it is made a JPEG: line art (a Mono image
// whose first colour is white and second black) as a bitmap (P4), gray as an
// 8-bit graymap (P5), anything else as an 8-bit pixmap (P6); 16-bit samples
// are reduced to 8. The file is replaced only when written whole, and left
// to the system's cache (it is a working file). False when the image is null
// or the file cannot be written.
bool WritePnmFile(const QImage& image, const QString& path);
