#pragma once

#include "lang/failure_reason.h"
#include "output/jpeg_encoder.h"

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

// The most pixels an image may have for the program to read it: 250
// megapixels, room for a 200-megapixel photo and an A4 page scanned at 1200
// dots per inch in colour (139 megapixels). A larger image is refused from
// its header alone, before anything is decoded, by every reading of the
// program, thumbnails and previews included; its reason is ImageTooLarge.
// Decoded whole, an image at the bound takes 1 GB in 32-bit colour.
inline constexpr qint64 kMaxImagePixels = 250'000'000;

// Reads one image file for showing or converting it, never beyond
// kMaxImagePixels. The size comes from the file's header alone; the pixels
// are decoded once, straight at the size they are needed in, which for a JPEG
// skips most of the decoding work of a large photo. JPEG files are decoded by
// libjpeg-turbo itself (Qt's reader for what it does not decode), every
// other format by Qt's readers.
class ImageFileReader {
public:
    // What a read gives for an image whose data ends early or is corrupt
    // (failure() then says DamagedImage): nothing, or the part that could be
    // decoded, grey where the rest was, for showing it.
    enum class Damaged { Refused, PartShown };

    explicit ImageFileReader(const QString& path);

    // The upright image's size in pixels (a photo's camera orientation
    // applied); 0 x 0 when the file is missing, cannot be read as an image or
    // is over the bound (see failure()).
    QSize size() const { return size_; }

    // Decodes the upright image scaled to `wanted` (the image's own size when
    // not given). A null image when the file cannot be decoded, when it is
    // damaged and `damaged` refuses it, when `wanted` is empty, or when it is
    // over kMaxImagePixels (ImageTooLarge): the bound holds for the size an
    // image is scaled to as for its own. Call once per reader.
    QImage read(QSize wanted = QSize(), Damaged damaged = Damaged::Refused);

    // Decodes the whole image as the file stores it, without its camera
    // orientation: turning it by turn() gives the upright image. For work
    // that turns the picture anyway, this spares a turned copy. A null image
    // when it cannot be decoded or is damaged. Call once per reader, instead
    // of read().
    QImage readStored();
    ImageTurn turn() const { return turn_; }

    // Why the size is 0 x 0 or the last read gave a null image.
    const FailureCause& failure() const { return failure_; }

private:
    void Refuse(FailureReason reason);
    void NoteReadFailure();
    std::optional<QImage> ReadJpeg(QSize atLeast, Damaged damaged);

    QImageReader reader_;
    QString path_;
    QSize size_{0, 0};
    ImageTurn turn_;  // how the stored image is turned upright
    QImage whole_;    // decoded already, for formats whose header tells no size
    bool jpeg_ = false;
    FailureCause failure_;
};
