#pragma once

#include "lang/failure_reason.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QString>

// Looks up the image writer for a MIME type ("image/jpeg"), matched exactly.
// Returns its index among the writable MIME types and puts the writer's
// format name (what QImageWriter takes) into `encoder`; -1 when no writer has
// that type, `encoder` then unchanged.
int GetEncoderClsid(const QString& mimeType, QByteArray& encoder);

// One of the eight ways a picture can lie, named as Qt names a photo's
// camera orientation: mirrored left to right (Mirror) and/or top to bottom
// (Flip) first, then turned a quarter clockwise (Rotate90).
using ImageTurn = QImageIOHandler::Transformations;

// `first`, then `second`: the one turn that does both.
ImageTurn CombineTurns(ImageTurn first, ImageTurn second);

// The size of an image of `size` once turned.
QSize TurnedSize(QSize size, ImageTurn turn);

// A picture handed to the JPEG encoder a band of lines at a time, top to
// bottom.
class JpegLineSource {
public:
    enum class Pixels {
        Gray8,  // one byte a pixel
        Rgb24,  // red, green, blue bytes
        Rgb32   // 32-bit values as QImage::Format_RGB32 keeps them
    };
    virtual ~JpegLineSource() = default;
    virtual QSize Size() const = 0;
    virtual Pixels Layout() const = 0;
    // Dots per meter across and down (QImage's default when not known).
    virtual QSize DotsPerMeter() const { return QSize(3780, 3780); }
    // Fills the `count` lines from `y` on, line i at `lines[i]`; false when
    // the picture cannot be made (a file that ends early, say).
    virtual bool Fill(int y, int count, uchar* const* lines) = 0;
};

// Writes the picture of `source` as a baseline JPEG file (`quality` as
// below), asking it for a band of lines at a time. A file of that name is
// replaced only when the whole new file could be written; the file is a
// working file, left to the system's cache. `why`, when given, receives the
// reason of a failed write (None when the picture could not be made;
// ImageTooLarge, with nothing written, for a side over the 65 500 pixels a
// JPEG file may have).
bool WriteJpegFile(JpegLineSource& source, const QString& path, int quality = -1, FailureCause* why = nullptr);

// Writes `image` as a baseline JPEG file (`quality` 0-100, or -1 for the
// encoder's default of 75), turned as `turn` says and framed by `margin`
// white pixels on every side. The picture is made line by line as the
// encoder takes it: besides `image` only a few lines are ever held, so no
// second copy of a large image is made. Gray images (and indexed ones with
// only gray colours) give a gray JPEG; transparent pixels lie on white. Written
// as the file above. False when the image is null or writing failed.
bool WriteJpegFile(const QImage& image, const QString& path, int quality = -1, ImageTurn turn = {}, int margin = 0,
                   FailureCause* why = nullptr);
