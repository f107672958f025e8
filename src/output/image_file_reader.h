#pragma once

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

// Reads one image file for showing or converting it. A photo's camera
// orientation is applied, so sizes and pixels are those of the upright image.
// The size comes from the file's header alone; the pixels are decoded once,
// straight at the size they are needed in, which for a JPEG skips most of the
// decoding work of a large photo.
class ImageFileReader {
public:
    explicit ImageFileReader(const QString& path);

    // The upright image's size in pixels; 0 x 0 when the file is missing or
    // cannot be read as an image.
    QSize size() const { return size_; }

    // Decodes the image scaled to `wanted` (upright; the image's own size when
    // not given). A null image when the file cannot be decoded or `wanted` is
    // empty. Call once per reader.
    QImage read(QSize wanted = QSize());

private:
    QImageReader reader_;
    QSize size_{0, 0};
    bool sideways_ = false;  // stored turned by a quarter: the header's width is the upright height
    QImage whole_;           // decoded already, for formats whose header tells no size
};
