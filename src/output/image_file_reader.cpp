#include "output/image_file_reader.h"

ImageFileReader::ImageFileReader(const QString& path) : reader_(path) {
    if (path.isEmpty()) return;
    reader_.setAutoTransform(true);
    const QSize stored = reader_.size();
    if (stored.isValid() && !stored.isEmpty()) {
        sideways_ = reader_.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        size_ = sideways_ ? stored.transposed() : stored;
    } else if (reader_.canRead()) {
        whole_ = reader_.read();
        if (!whole_.isNull()) size_ = whole_.size();
    }
}

QImage ImageFileReader::read(QSize wanted) {
    if (size_.isEmpty()) return {};
    if (!wanted.isValid()) wanted = size_;
    if (wanted.isEmpty()) return {};
    if (!whole_.isNull())
        return wanted == whole_.size() ? whole_
                                       : whole_.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The reader scales before it turns the image upright.
    if (wanted != size_) reader_.setScaledSize(sideways_ ? wanted.transposed() : wanted);
    QImage image = reader_.read();
    if (!image.isNull() && image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
