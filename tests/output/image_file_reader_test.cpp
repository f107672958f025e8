#include "output/image_file_reader.h"

#include "support/test_images.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A picture of 400 x 300 in blocks of 8 x 8 pixels, each of one of `colours`
// in turn, so that a smaller picture of it averages whole blocks.
QImage Blocks(const std::vector<QRgb>& colours) {
    QImage image(400, 300, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[((x / 8) * 7 + (y / 8) * 3) % colours.size()]);
    return image;
}

std::vector<QRgb> Greys(int count) {
    std::vector<QRgb> greys;
    for (int i = 0; i < count; ++i) {
        const int level = i * 255 / (count - 1);
        greys.push_back(qRgb(level, level, level));
    }
    return greys;
}

std::vector<QRgb> Hues(int count) {
    std::vector<QRgb> hues;
    for (int i = 0; i < count; ++i) hues.push_back(QColor::fromHsv(i * 359 / count, 200, 60 + i * 190 / count).rgb());
    return hues;
}

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kScanBlue = qRgb(20, 60, 200);

struct Kind {
    const char* what;
    std::function<bool(const QString&)> write;
};

Kind Png(const char* what, PngKind kind, std::vector<QRgb> colours) {
    return {what, [kind, colours](const QString& path) { return WritePngOfKind(Blocks(colours), path, kind); }};
}

// The layouts that keep few colours or more than 8 bits, and the other
// formats that hold two-colour pages.
const Kind kKinds[] = {
    Png("png_palette_1bit", PngKind::Palette1, {kWhite, kScanBlue}),
    Png("png_palette_2bit", PngKind::Palette2, {kWhite, kScanBlue, qRgb(200, 30, 30), qRgb(30, 160, 60)}),
    Png("png_palette_4bit", PngKind::Palette4, Hues(16)),
    Png("png_palette_8bit", PngKind::Palette8, Hues(200)),
    Png("png_grey_1bit", PngKind::Grey1, Greys(2)),
    Png("png_grey_2bit", PngKind::Grey2, Greys(4)),
    Png("png_grey_4bit", PngKind::Grey4, Greys(16)),
    Png("png_grey_8bit", PngKind::Grey8, Greys(256)),
    Png("png_grey_16bit", PngKind::Grey16, Greys(256)),
    Png("png_rgb_16bit", PngKind::Rgb16, Hues(50)),
    Png("png_grey_alpha", PngKind::GreyAlpha8, {qRgba(0, 0, 0, 0), qRgba(90, 90, 90, 255), qRgba(200, 200, 200, 120)}),
    Png("png_rgba_8bit", PngKind::Rgba8, {qRgba(0, 0, 0, 0), qRgba(20, 60, 200, 255), qRgba(200, 30, 30, 128)}),
    Png("png_rgba_16bit", PngKind::Rgba16, {qRgba(255, 255, 255, 0), qRgba(20, 60, 200, 255), qRgba(30, 160, 60, 90)}),
    {"tiff_1bit",
     [](const QString& path) {
         QImage page = Blocks({kWhite, qRgb(0, 0, 0)}).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
         return page.depth() == 1 && page.save(path, "TIFF");
     }},
    {"gif",
     [](const QString& path) {
         return WriteGif(Blocks({kWhite, kScanBlue, qRgb(200, 30, 30)}), path);
     }},
};

class ImageReadSmall : public ::testing::TestWithParam<Kind> {};

// Read smaller than it is, every picture keeps its colours: it is what Qt's
// whole decode of it gives, scaled smoothly in full colour, never
// thresholded to the file's few bits and dithered.
TEST_P(ImageReadSmall, KeepsItsColoursAsQtsWholeDecodeScaled) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("obraz"));
    ASSERT_TRUE(GetParam().write(path));
    QImage whole(path);
    ASSERT_FALSE(whole.isNull());

    whole.convertTo(whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);

    for (const QSize size : {QSize(97, 73), QSize(200, 150)}) {
        SCOPED_TRACE(size.width());
        // pixel() gives straight colours of these two formats alone.
        const QImage expected =
            whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
        ImageFileReader reader(path);
        EXPECT_EQ(reader.size(), QSize(400, 300));
        const QImage small = reader.read(size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(small.size(), size);
        int worst = 0;
        qint64 total = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Compared as they are drawn: the colour of a transparent pixel counts for nothing.
                const QRgb a = qPremultiply(small.pixel(x, y)), b = qPremultiply(expected.pixel(x, y));
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                worst = std::max(worst, difference);
                total += difference;
            }
        EXPECT_LE(worst, 24);
        EXPECT_LE(double(total) / (size.width() * size.height()), 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImageReadSmall, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
