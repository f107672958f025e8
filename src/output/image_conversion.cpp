/*
 * Writes images as JPEG files through ImageFileReader and WriteJpegFile. RotateImageToJpeg maps a
 * mode to an ImageTurn and combines it with the file's stored orientation. For mode 0, it first
 * tries the source as PNM lines streamed straight to the encoder. MakeScaledJpeg writes a shared
 * working file, decoding at the target size when it shrinks. Both functions clear `why` first
 * through Tell, so a caller's cause is empty on success.
 */
#include "output/image_conversion.h"

#include "data/program_settings.h"
#include "output/image_file_reader.h"
#include "output/jpeg_encoder.h"
#include "output/pixel_math.h"
#include "output/pnm_file.h"

namespace {

constexpr int kScaledJpegMargin = 5;
constexpr int kScaledJpegQuality = 90;

// The turn of a mode of RotateImageToJpeg; false for an unknown mode.
bool TurnOfMode(int mode, ImageTurn& turn) {
    switch (mode) {
        case 0:
            turn = QImageIOHandler::TransformationNone;
            return true;
        case 1:
            turn = QImageIOHandler::TransformationRotate90;
            return true;
        case 2:
            turn = QImageIOHandler::TransformationRotate270;
            return true;
        case 3:
            turn = QImageIOHandler::TransformationRotate180;
            return true;
        case 4:
            turn = QImageIOHandler::TransformationMirror;
            return true;
        case 5:
            turn = QImageIOHandler::TransformationFlip;
            return true;
        default:
            return false;
    }
}

// Lets callers pass a null `why` when they don't need a reason.
void Tell(FailureCause* why, const FailureCause& cause) {
    if (why) *why = cause;
}

}  // namespace

int RotateImageToJpeg(const QString& source, int mode, const QString& destination, FailureCause* why) {
    Tell(why, {});
    ImageTurn turn;
    if (!TurnOfMode(mode, turn)) return 0;
    if (mode == 0) {
        // A scanner's page goes straight from its file into the JPEG.
        if (const std::unique_ptr<JpegLineSource> page = OpenPnmLines(source)) {
            // The product is taken in 64 bits: a 50000 × 50000 page is 2.5 billion pixels, beyond
            // an int.
            if (qint64(page->Size().width()) * page->Size().height() > kMaxImagePixels) {
                Tell(why, {FailureReason::ImageTooLarge, {}});
                return 0;
            }
            return WriteJpegFile(*page, destination, -1, why) ? 1 : 0;
        }
    }
    // A source that OpenPnmLines doesn't open, or any other mode, goes through the general reader.
    ImageFileReader reader(source);
    const QImage image = reader.readStored();
    if (image.isNull()) {
        Tell(why, reader.failure());
        return 0;
    }
    return WriteJpegFile(image, destination, -1, CombineTurns(reader.turn(), turn), 0, why) ? 1 : 0;
}

QString MakeScaledJpeg(const QString& source, int width, double& outWidth, double& outHeight, FailureCause* why) {
    Tell(why, {});
    const QString output = gSettingsFolder + QStringLiteral("tempfile.jpg");
    ImageFileReader reader(source);
    const QSize own = reader.size();
    if (own.isEmpty()) {
        Tell(why, reader.failure());
        return {};
    }
    outWidth = own.width();
    outHeight = own.height();

    // Example: an image 4000 × 3000 at width 1000 gives scale 4, outWidth 1010 and outHeight 760.
    // A width at or above the image's own width keeps scale 1, so the image is never enlarged.
    double scale = double(own.width()) / width;
    if (width >= own.width()) {
        width = own.width();
        scale = 1.0;
    }
    const int border = 2 * kScaledJpegMargin;
    outWidth = width + border;
    outHeight = TruncPixels(own.height() / scale + border);

    // The whole image is taken as stored and turned upright as it is written;
    // a smaller one is decoded straight at its size.
    const bool whole = scale == 1.0;
    // The decode height is outHeight minus the margins, for example 750.
    const QImage image = whole ? reader.readStored() : reader.read(QSize(width, static_cast<int>(outHeight) - border));
    if (image.isNull()) {
        Tell(why, reader.failure());
        return {};
    }
    // read returns the image already upright, so only the stored image needs the reader's turn.
    const ImageTurn turn = whole ? reader.turn() : ImageTurn();
    return WriteJpegFile(image, output, kScaledJpegQuality, turn, kScaledJpegMargin, why) ? output : QString();
}
