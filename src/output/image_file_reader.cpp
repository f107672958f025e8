#include "output/image_file_reader.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Qt's own limit on what its image readers allocate, in megabytes, set from
// the program's bound: room for an image at the bound in the widest format a
// reader decodes into (64 bits a pixel, a 16-bit PNG).
constexpr int kMostBytesPerPixel = 8;
constexpr int kDecodeLimitMegabytes = int(kMaxImagePixels * kMostBytesPerPixel >> 20) + 1;

void UseDecodeBound() {
    static const bool set = [] {
        QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
        return true;
    }();
    Q_UNUSED(set);
}

bool OverBound(QSize size) {
    return qint64(size.width()) * size.height() > kMaxImagePixels;
}

// Why a file cannot even be opened for reading.
FailureCause CauseOfUnreadableFile(const QString& path) {
    if (QFileInfo(path).isDir()) return {FailureReason::IsAFolder, {}};
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return CauseOfSystemError(errno);
    ::close(descriptor);
    return {FailureReason::DiskError, {}};
}

}  // namespace

ImageFileReader::ImageFileReader(const QString& path) : reader_(path), path_(path) {
    UseDecodeBound();
    if (path.isEmpty()) {
        failure_ = {FailureReason::NotFound, {}};
        return;
    }
    reader_.setAutoTransform(false);
    const QSize stored = reader_.size();
    if (stored.isValid() && !stored.isEmpty()) {
        if (OverBound(stored)) {
            Refuse(FailureReason::ImageTooLarge);
            return;
        }
        turn_ = reader_.transformation();
        size_ = TurnedSize(stored, turn_);
    } else if (reader_.canRead()) {
        // The header tells no size: the image is decoded now, within Qt's
        // limit, upright.
        reader_.setAutoTransform(true);
        whole_ = reader_.read();
        if (whole_.isNull()) {
            NoteReadFailure();
        } else if (OverBound(whole_.size())) {
            whole_ = QImage();
            Refuse(FailureReason::ImageTooLarge);
        } else {
            size_ = whole_.size();
        }
    } else {
        NoteReadFailure();
    }
}

void ImageFileReader::Refuse(FailureReason reason) {
    size_ = QSize(0, 0);
    failure_ = {reason, {}};
}

void ImageFileReader::NoteReadFailure() {
    switch (reader_.error()) {
        case QImageReader::FileNotFoundError:
        case QImageReader::DeviceError:
            failure_ = CauseOfUnreadableFile(path_);
            break;
        case QImageReader::UnsupportedFormatError:
            failure_ = {FailureReason::NotAnImage, {}};
            break;
        default:
            failure_ = {FailureReason::DamagedImage, {}};
            break;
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
    const bool sideways = turn_.testFlag(QImageIOHandler::TransformationRotate90);
    if (wanted != size_) reader_.setScaledSize(sideways ? wanted.transposed() : wanted);
    reader_.setAutoTransform(true);
    QImage image = reader_.read();
    if (image.isNull()) {
        NoteReadFailure();
        return image;
    }
    if (image.size() != wanted) image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ImageFileReader::readStored() {
    if (size_.isEmpty()) return {};
    if (!whole_.isNull()) return whole_;
    QImage image = reader_.read();
    if (image.isNull()) NoteReadFailure();
    return image;
}
