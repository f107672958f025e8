#include "output/image_file_reader.h"

#include "output/jpeg_decoder.h"

#include <QFile>
#include <QFileInfo>
#include <QTransform>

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

// The formats Qt's readers scale while decoding with their colours kept.
// Read smaller, a picture with a palette or of a few bits a pixel stays in
// its format, its averaged colours thresholded and dithered (a white and
// blue scan turns to speckles), and one with alpha is averaged without
// weighing the colours by it: those are decoded whole and scaled in full
// colour.
bool ScaledWellByReader(QImage::Format format) {
    switch (format) {
        case QImage::Format_RGB32:
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
        case QImage::Format_RGBX64:
            return true;
        default:
            return false;
    }
}

// `image` scaled smoothly to `size`. Qt scales a picture of a palette or of
// one bit a pixel within its own format, dithered, and one of 16 bits a
// channel with alpha without weighing its colours by the alpha: such a
// picture is brought to 32-bit colour first, premultiplied where it has
// alpha, as it is drawn.
QImage Scaled(QImage image, QSize size) {
    if (image.size() == size) return image;
    const QImage::Format format = image.format();
    if (image.hasAlphaChannel())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    else if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8)
        image.convertTo(QImage::Format_RGB32);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// `image` turned as `turn` says: mirrored first, then a quarter clockwise.
QImage Turned(const QImage& image, ImageTurn turn) {
    const bool mirror = turn.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = turn.testFlag(QImageIOHandler::TransformationFlip);
    const QImage straight = mirror || flip ? image.mirrored(mirror, flip) : image;
    return turn.testFlag(QImageIOHandler::TransformationRotate90) ? straight.transformed(QTransform().rotate(90))
                                                                  : straight;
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
        jpeg_ = reader_.format() == "jpeg";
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

// A JPEG file decoded by libjpeg-turbo; nothing when it does not decode it,
// for Qt's reader to try.
std::optional<QImage> ImageFileReader::ReadJpeg(QSize atLeast, Damaged damaged) {
    DecodedJpeg jpeg = DecodeJpegFile(path_, atLeast);
    switch (jpeg.Result) {
        case DecodedJpeg::Outcome::Whole:
            return std::move(jpeg.Image);
        case DecodedJpeg::Outcome::Damaged:
            failure_ = {FailureReason::DamagedImage, {}};
            return damaged == Damaged::PartShown ? std::move(jpeg.Image) : QImage();
        case DecodedJpeg::Outcome::OutOfMemory:
            failure_ = {FailureReason::OutOfMemory, {}};
            return QImage();
        case DecodedJpeg::Outcome::NotDecoded:
            break;
    }
    return std::nullopt;
}

QImage ImageFileReader::read(QSize wanted, Damaged damaged) {
    if (size_.isEmpty()) return {};
    if (!wanted.isValid()) wanted = size_;
    if (wanted.isEmpty()) return {};
    if (OverBound(wanted)) {
        // Enlarged beyond the bound, it would take what no image may.
        failure_ = {FailureReason::ImageTooLarge, {}};
        return {};
    }
    if (!whole_.isNull()) return Scaled(whole_, wanted);
    // The picture is scaled before it is turned upright.
    const bool sideways = turn_.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = sideways ? wanted.transposed() : wanted;
    if (jpeg_) {
        if (std::optional<QImage> jpeg = ReadJpeg(wanted == size_ ? QSize() : stored, damaged)) {
            if (jpeg->isNull()) return {};
            return Turned(Scaled(std::move(*jpeg), stored), turn_);
        }
    }
    if (wanted != size_ && ScaledWellByReader(reader_.imageFormat())) reader_.setScaledSize(stored);
    reader_.setAutoTransform(true);
    QImage image = reader_.read();
    if (image.isNull()) {
        NoteReadFailure();
        return image;
    }
    return Scaled(std::move(image), wanted);
}

QImage ImageFileReader::readStored() {
    if (size_.isEmpty()) return {};
    if (!whole_.isNull()) return whole_;
    if (jpeg_) {
        if (std::optional<QImage> jpeg = ReadJpeg(QSize(), Damaged::Refused)) return std::move(*jpeg);
    }
    QImage image = reader_.read();
    if (image.isNull()) NoteReadFailure();
    return image;
}
