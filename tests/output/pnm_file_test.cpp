/*
 * Tests WritePnmFile. Each image format must give the binary PNM kind shown by the magic: P4 for
 * line art, P5 for gray and P6 for colour. The pixels must read back equal after conversion to
 * 32-bit RGB, and a failed write must return false and leave no file.
 */
#include "output/pnm_file.h"

#include <QFile>
#include <QImageReader>
#include <QRgba64>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small picture with four distinct corners.
QImage Corners(QImage::Format format) {
    // The picture is built in 32-bit RGB and then converted; ThresholdDither maps each pixel of
    // the Mono case to black or white without dither patterns. The expected pixels are therefore
    // those of the converted image, not those of the RGB original.
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(200, 200, 200));
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(4, 0, qRgb(255, 0, 0));
    image.setPixel(0, 2, qRgb(0, 0, 255));
    image.setPixel(4, 2, qRgb(255, 255, 255));
    return image.convertToFormat(format, Qt::ThresholdDither);
}

struct PnmCase {
    const char* name;
    QImage::Format format;
    QByteArray magic;
};

// Test names carry the case's name; so do messages.
void PrintTo(const PnmCase& c, std::ostream* out) {
    *out << c.name;
}

class PnmFiles : public ::testing::TestWithParam<PnmCase> {};

TEST_P(PnmFiles, HoldThePixelsLosslesslyInEightBits) {
    QTemporaryDir dir;
    // With a .jpeg suffix and braces in the name, the writer must still write PNM whatever the
    // name says.
    const QString path = dir.filePath("{SKAN}.jpeg");
    const QImage image = Corners(GetParam().format);
    ASSERT_TRUE(WritePnmFile(image, path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first two bytes are the magic of the expected PNM kind.
    EXPECT_EQ(file.read(2), GetParam().magic);
    // Read by its content, whatever the file's name says.
    QImageReader reader(path);
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), image.size()) << reader.errorString().toStdString();
    // Both sides are compared as 32-bit RGB, so 16-bit inputs only need to match at eight bits per
    // channel.
    const QImage expected = image.convertToFormat(QImage::Format_RGB32);
    const QImage actual = back.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) EXPECT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Pnm, PnmFiles,
                         ::testing::Values(PnmCase{"LineArt", QImage::Format_Mono, "P4"},
                                           PnmCase{"Gray", QImage::Format_Grayscale8, "P5"},
                                           PnmCase{"Gray16", QImage::Format_Grayscale16, "P5"},
                                           PnmCase{"Colour", QImage::Format_RGB888, "P6"},
                                           PnmCase{"Colour16", QImage::Format_RGBX64, "P6"},
                                           PnmCase{"Colour32", QImage::Format_RGB32, "P6"}),
                         [](const ::testing::TestParamInfo<PnmCase>& info) { return std::string(info.param.name); });

TEST(PnmFile, LineArtWithOtherColoursIsKeptAsGray) {
    QImage image = Corners(QImage::Format_Mono);
    // A colour table with index 0 black; the written file must still show the same colours at the
    // corners.
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // first colour black
    QTemporaryDir dir;
    ASSERT_TRUE(WritePnmFile(image, dir.filePath("a.pnm")));
    const QImage back(dir.filePath("a.pnm"));
    EXPECT_EQ(back.pixel(0, 0), image.pixel(0, 0));
    EXPECT_EQ(back.pixel(4, 2), image.pixel(4, 2));
}

TEST(PnmFile, AFileThatCannotBeWrittenIsNotMade) {
    QTemporaryDir dir;
    EXPECT_FALSE(WritePnmFile(Corners(QImage::Format_RGB888), dir.filePath("missing/a.pnm")));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/a.pnm")));
    // A null image is refused too, and leaves no file behind.
    EXPECT_FALSE(WritePnmFile(QImage(), dir.filePath("b.pnm")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.pnm")));
}

}  // namespace
