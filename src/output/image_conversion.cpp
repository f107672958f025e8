#include "output/image_conversion.h"

#include "data/program_settings.h"
#include "output/image_file_reader.h"
#include "output/jpeg_encoder.h"
#include "output/pixel_math.h"

#include <QPainter>
#include <QTransform>

namespace {

constexpr int kScaledJpegMargin = 5;
constexpr int kScaledJpegQuality = 90;

// Applies a turn/mirror mode to `image`; false for an unknown mode.
bool TurnImage(QImage& image, int mode) {
    switch (mode) {
        case 0:
            return true;
        case 1:
            image = image.transformed(QTransform().rotate(90));
            return true;
        case 2:
            image = image.transformed(QTransform().rotate(270));
            return true;
        case 3:
            image = image.transformed(QTransform().rotate(180));
            return true;
        case 4:
            image = image.mirrored(true, false);
            return true;
        case 5:
            image = image.mirrored(false, true);
            return true;
        default:
            return false;
    }
}

}  // namespace

int RotateImageToJpeg(const QString& source, int mode, const QString& destination) {
    ImageFileReader reader(source);
    if (reader.size().isEmpty()) return 0;
    QImage image = reader.read();
    if (image.isNull() || !TurnImage(image, mode)) return 0;
    return WriteJpegFile(image, destination) ? 1 : 0;
}

QString MakeScaledJpeg(const QString& source, int width, double& outWidth, double& outHeight) {
    const QString output = gSettingsFolder + QStringLiteral("tempfile.jpg");
    ImageFileReader reader(source);
    const QSize own = reader.size();
    if (own.isEmpty()) return {};
    outWidth = own.width();
    outHeight = own.height();

    double scale = double(own.width()) / width;
    if (width >= own.width()) {
        width = own.width();
        scale = 1.0;
    }
    const int border = 2 * kScaledJpegMargin;
    QImage bitmap(width + border, TruncPixels(own.height() / scale + border), QImage::Format_RGB32);
    if (bitmap.isNull()) return {};
    outWidth = bitmap.width();
    outHeight = bitmap.height();

    const QImage image = reader.read(QSize(bitmap.width() - border, bitmap.height() - border));
    if (image.isNull()) return {};
    bitmap.fill(Qt::white);
    QPainter(&bitmap).drawImage(kScaledJpegMargin, kScaledJpegMargin, image);
    return WriteJpegFile(bitmap, output, kScaledJpegQuality) ? output : QString();
}
