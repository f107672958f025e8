/*
 * Tests the conversion of image files into JPEGs and the reading of images. RotateImageToJpeg
 * turns or mirrors a picture by mode 0 to 5 and returns 1 or 0. MakeScaledJpeg writes
 * "tempfile.jpg" in gSettingsFolder with a white margin and reports its size, or returns an empty
 * path. ImageFileReader reads sizes, scaled, upright or stored pictures and reports why a read
 * failed. Most tests draw a picture with four coloured quadrants and sample the quadrant centres,
 * so any wrong turn or mirror shows up as swapped colours. Others check the FailureReason for real
 * bad files, for oversize images and, through a small disk of the test's own, for write faults.
 */
#include "output/image_conversion.h"

#include "data/program_settings.h"
#include "output/image_drawing.h"
#include "output/image_file_reader.h"
#include "output/pnm_file.h"
#include "support/full_filesystem.h"
#include "support/private_home.h"
#include "support/test_images.h"
#include "support/tiny_disk.h"

#include <QPainter>
#include <QTransform>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Short names for the four quadrant colours, so each case below can give its expected layout as a
// row of four letters.
constexpr QRgb R = kTopLeftColour;
constexpr QRgb G = kTopRightColour;
constexpr QRgb B = kBottomLeftColour;
constexpr QRgb Y = kBottomRightColour;
// The tolerance passed to ColoursNear, because JPEG compression shifts colours away from the
// values drawn.
constexpr int kJpegTolerance = 40;

class ImageConversion : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The format is taken from the file name's suffix. EXPECT rather than ASSERT means the path is
    // returned even after a failed save.
    QString WriteImage(const QString& name, const QImage& image) {
        const QString path = Path(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Reads a written file back: its format and pixels.
    static QImage ReadBack(const QString& path, QByteArray* format = nullptr) {
        QImageReader reader(path);
        // Gives the format the reader detected from the file's content, so a test can confirm the
        // output is a JPEG whatever its name.
        if (format) *format = reader.format();
        return reader.read();
    }

    // Colours at the centres of the image's quadrants: top left, top right,
    // bottom left, bottom right.
    static std::array<QRgb, 4> QuadrantColours(const QImage& image) {
        // For a 64 by 48 image these are x 16 and 48 and y 12 and 36, well inside each quadrant
        // and away from the edges where JPEG blurs colours together.
        const int x1 = image.width() / 4, x2 = image.width() * 3 / 4;
        const int y1 = image.height() / 4, y2 = image.height() * 3 / 4;
        return {image.pixel(x1, y1), image.pixel(x2, y1), image.pixel(x1, y2), image.pixel(x2, y2)};
    }

    static void ExpectQuadrants(const QImage& image, const std::array<QRgb, 4>& expected) {
        const std::array<QRgb, 4> actual = QuadrantColours(image);
        // Each quadrant is checked on its own. The message prints both colours in hex.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(ColoursNear(actual[i], expected[i], kJpegTolerance))
                << "quadrant " << i << ": " << std::hex << actual[i] << " instead of " << expected[i];
    }

    QTemporaryDir dir;
};

TEST_F(ImageConversion, RotateModesTurnAndMirror) {
    struct Case {
        int mode;
        QSize size;
        std::array<QRgb, 4> quadrants;
    };
    const Case cases[] = {
        {0, {64, 48}, {R, G, B, Y}},  // unchanged
        {1, {48, 64}, {B, R, Y, G}},  // a quarter turn clockwise
        {2, {48, 64}, {G, Y, R, B}},  // a quarter turn counter-clockwise
        {3, {64, 48}, {Y, B, G, R}},  // half a turn
        {4, {64, 48}, {G, R, Y, B}},  // mirrored left to right
        {5, {64, 48}, {B, Y, R, G}},  // mirrored top to bottom
    };
    const QString source = WriteImage(QStringLiteral("photo.jpg"), QuadrantImage(64, 48));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode writes its own file. The ".jpeg" name has no effect on the format check, which
        // reads the content.
        const QString target = Path(QStringLiteral("turned-%1.jpeg").arg(c.mode));
        // 1 means the JPEG was written.
        ASSERT_EQ(RotateImageToJpeg(source, c.mode, target), 1);
        QByteArray format;
        const QImage turned = ReadBack(target, &format);
        EXPECT_EQ(format, "jpeg");
        EXPECT_EQ(turned.size(), c.size);
        ExpectQuadrants(turned, c.quadrants);
    }
}

TEST_F(ImageConversion, ModeZeroTurnsOtherFormatsIntoJpeg) {
    for (const char* name : {"scan.png", "scan.bmp", "scan.tiff"}) {
        SCOPED_TRACE(name);
        const QString source = WriteImage(QString::fromLatin1(name), QuadrantImage(64, 48));
        // Each format writes over the same target, so each case is checked right after its own
        // write.
        const QString target = Path(QStringLiteral("scan.jpeg"));
        ASSERT_EQ(RotateImageToJpeg(source, 0, target), 1);
        QByteArray format;
        const QImage copy = ReadBack(target, &format);
        EXPECT_EQ(format, "jpeg");
        EXPECT_EQ(copy.size(), QSize(64, 48));
        ExpectQuadrants(copy, {R, G, B, Y});
    }
}

TEST_F(ImageConversion, RotateWorksOnTheUprightPhoto) {
    // Stored 64 x 48 with "turn a quarter clockwise to show": the copy is the
    // upright picture, and a further quarter turn starts from there.
    const QString source = Path(QStringLiteral("camera.jpg"));
    // EXIF orientation 6 tells a viewer to turn the stored picture a quarter clockwise to show it.
    ASSERT_TRUE(WriteJpegWithOrientation(QuadrantImage(64, 48), source, 6));
    const QString upright = Path(QStringLiteral("upright.jpeg"));
    ASSERT_EQ(RotateImageToJpeg(source, 0, upright), 1);
    QImage copy = ReadBack(upright);
    // Mode 0 writes the upright picture, 48 by 64, with the quadrants a clockwise turn gives.
    EXPECT_EQ(copy.size(), QSize(48, 64));
    ExpectQuadrants(copy, {B, R, Y, G});

    const QString turned = Path(QStringLiteral("turned.jpeg"));
    // Mode 1 turns a further quarter from the upright picture. In all that is half a turn of the
    // stored one, so the size is 64 by 48 again and the colours are Y, B, G, R.
    ASSERT_EQ(RotateImageToJpeg(source, 1, turned), 1);
    copy = ReadBack(turned);
    EXPECT_EQ(copy.size(), QSize(64, 48));
    ExpectQuadrants(copy, {Y, B, G, R});
}

// Every camera orientation combined with every mode: the picture written is
// the upright photo, as Qt shows it, turned as the mode says.
TEST_F(ImageConversion, EveryModeTurnsThePhotoUprightInEveryCameraOrientation) {
    // Builds the expected picture for each mode from Qt's own result. In Qt's downward y axis,
    // rotate(90) is a clockwise quarter turn, which matches mode 1 in the table above.
    const auto turnedByMode = [](const QImage& image, int mode) {
        switch (mode) {
            case 1:
                return image.transformed(QTransform().rotate(90));
            case 2:
                return image.transformed(QTransform().rotate(270));
            case 3:
                return image.transformed(QTransform().rotate(180));
            case 4:
                return image.mirrored(true, false);
            case 5:
                return image.mirrored(false, true);
            default:
                return image;
        }
    };
    // All eight EXIF orientations. Qt's reader with auto transform gives the upright picture that
    // the modes start from.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString source = Path(QStringLiteral("camera-%1.jpg").arg(orientation));
        ASSERT_TRUE(WriteJpegWithOrientation(QuadrantImage(64, 48), source, orientation));
        QImageReader upright(source);
        upright.setAutoTransform(true);
        const QImage shown = upright.read();
        for (int mode = 0; mode <= 5; ++mode) {
            SCOPED_TRACE(QStringLiteral("orientation %1, mode %2").arg(orientation).arg(mode).toStdString());
            const QImage expected = turnedByMode(shown, mode);
            const QString target = Path(QStringLiteral("turned.jpeg"));
            ASSERT_EQ(RotateImageToJpeg(source, mode, target), 1);
            const QImage turned = ReadBack(target);
            EXPECT_EQ(turned.size(), expected.size());
            ExpectQuadrants(turned, QuadrantColours(expected));
        }
    }
}

// A photo of a 48-megapixel camera is beyond what Qt decodes by itself.
TEST_F(ImageConversion, APhotoOf48MegapixelsTurns) {
    const QString source = Path(QStringLiteral("photo48.jpg"));
    ASSERT_TRUE(WriteQuadrantJpeg(source, kPhoto48Width, kPhoto48Height));
    const QString target = Path(QStringLiteral("turned.jpeg"));
    FailureCause why;
    // On failure the message carries the FailureCauseText of the reason.
    ASSERT_EQ(RotateImageToJpeg(source, 1, target, &why), 1) << FailureCauseText(why).toStdString();
    QImageReader reader(target);
    // A quarter turn swaps the sides.
    EXPECT_EQ(reader.size(), QSize(kPhoto48Height, kPhoto48Width));
    // Reading the check at an eighth of the size keeps it small. The quadrant colours must still
    // come out in clockwise order.
    reader.setScaledSize(QSize(kPhoto48Height / 8, kPhoto48Width / 8));
    ExpectQuadrants(reader.read(), {B, R, Y, G});
}

// Each reason an image cannot be read, from a real file of that kind.
TEST_F(ImageConversion, FailuresSayWhyTheImageCannotBeRead) {
    // MakeScaledJpeg writes into gSettingsFolder, so it is pointed at the test's folder.
    gSettingsFolder = dir.path() + QStringLiteral("/");
    ASSERT_TRUE(WriteNotAnImage(Path(QStringLiteral("tekst.jpg"))));
    ASSERT_TRUE(WriteDamagedPng(Path(QStringLiteral("uszkodzony.png"))));
    // A header of 30000 by 30000 is 900 million pixels, over kMaxImagePixels, with no image data
    // behind it.
    ASSERT_TRUE(WritePngHeaderOnly(Path(QStringLiteral("ogromny.png")), 30000, 30000));
    // A folder whose name looks like an image file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    const std::pair<const char*, FailureReason> cases[] = {
        {"brak.jpg", FailureReason::NotFound},           {"tekst.jpg", FailureReason::NotAnImage},
        {"uszkodzony.png", FailureReason::DamagedImage}, {"ogromny.png", FailureReason::ImageTooLarge},
        {"folder.jpg", FailureReason::IsAFolder},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const QString source = Path(QString::fromLatin1(name));
        FailureCause why;
        EXPECT_EQ(RotateImageToJpeg(source, 1, Path(QStringLiteral("a.jpeg")), &why), 0);
        EXPECT_EQ(why.reason, reason);
        // The cause is reset so that the second call's reason cannot be left over from the first.
        why = {};
        double width = 0, height = 0;
        // A width far above any image keeps the picture at its own size. On failure the path is
        // empty.
        EXPECT_EQ(MakeScaledJpeg(source, 9999999, width, height, &why), QString());
        EXPECT_EQ(why.reason, reason);
    }
}

// The largest difference of any channel of any pixel of two images of one
// size.
int MostDifference(const QImage& a, const QImage& b) {
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int most = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// A picture whose colours change smoothly across and down, different in
// every corner, so that a picture turned or mirrored wrongly shows.
QImage SmoothPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 255 - x * 160 / (width - 1)));
    return image;
}

// Every kind of JPEG, in every camera orientation, whole and scaled: the
// picture read is the one Qt's own reader gives, in the same format.
TEST_F(ImageConversion, EveryKindOfJpegReadsAsQtReadsIt) {
    const QImage picture = SmoothPicture(122, 82);
    for (const JpegKind kind :
         {JpegKind::Baseline, JpegKind::Progressive, JpegKind::Gray, JpegKind::Cmyk, JpegKind::Ycck}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(QStringLiteral("%1, orientation %2")
                             .arg(QLatin1String(JpegKindName(kind)))
                             .arg(orientation)
                             .toStdString());
            const QString path = Path(QStringLiteral("photo.jpg"));
            // The same file name is rewritten for each kind and orientation.
            ASSERT_TRUE(WriteJpegOfKind(picture, path, kind, orientation));
            QImageReader qt(path);
            qt.setAutoTransform(true);
            const QImage upright = qt.read();
            ASSERT_FALSE(upright.isNull());

            const QSize own = upright.size();
            // For an upright 122 by 82 picture these are 122 by 82, 41 by 27 and 15 by 10, because
            // QSize division rounds each side.
            for (const QSize wanted : {own, own / 3, own / 8}) {
                SCOPED_TRACE(QStringLiteral("%1 x %2").arg(wanted.width()).arg(wanted.height()).toStdString());
                // A new reader for each size, so a read cannot depend on an earlier one. size()
                // must give the upright size before any read.
                ImageFileReader reader(path);
                EXPECT_EQ(reader.size(), own);
                const QImage image = reader.read(wanted);
                ASSERT_EQ(image.size(), wanted);
                EXPECT_EQ(reader.failure().reason, FailureReason::None);
                // At full size, the format, resolution and pixels must match Qt's to within two
                // levels.
                if (wanted == own) {
                    EXPECT_EQ(image.format(), upright.format());
                    EXPECT_EQ(image.dotsPerMeterX(), upright.dotsPerMeterX());
                    EXPECT_LE(MostDifference(image, upright), 2);
                } else {
                    // Scaled by the DCT first, the picture differs from one
                    // scaled whole by a few levels; turned wrongly, by a hundred.
                    const QImage scaled = upright.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    EXPECT_LE(MostDifference(image, scaled), 20);
                }
            }

            ImageFileReader reader(path);
            // readStored gives the picture as stored, unturned. It is compared with Qt's reader
            // with auto transform off, and turn() must report the same transformation Qt finds in
            // the file.
            const QImage stored = reader.readStored();
            QImageReader qtStored(path);
            qtStored.setAutoTransform(false);
            const QImage expected = qtStored.read();
            EXPECT_EQ(stored.format(), expected.format());
            ASSERT_EQ(stored.size(), expected.size());
            EXPECT_LE(MostDifference(stored, expected), 2);
            EXPECT_EQ(reader.turn(), qtStored.transformation());
        }
    }
}

// A photo copied or downloaded half-way, or with a damaged block: the
// rotation and the scaled copy for the PDFs refuse it as damaged; a thumbnail
// shows it as far as it goes, and still says it is damaged.
TEST_F(ImageConversion, AJpegCutOffOrCorruptIsDamaged) {
    gSettingsFolder = dir.path() + QStringLiteral("/");
    const std::pair<const char*, bool (*)(const QString&)> cases[] = {
        {"obciety.jpg", &WriteCutOffJpeg},
        {"uszkodzony.jpg", &WriteCorruptJpeg},
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        ASSERT_TRUE(write(path));
        // The header alone still gives the size, even though the image data is damaged.
        EXPECT_EQ(ImageFileReader(path).size(), QSize(256, 192));  // the header is whole

        ImageFileReader whole(path);
        // Reading the whole picture refuses it as damaged.
        EXPECT_TRUE(whole.readStored().isNull());
        EXPECT_EQ(whole.failure().reason, FailureReason::DamagedImage);
        for (const QSize wanted : {QSize(256, 192), QSize(64, 48)}) {
            ImageFileReader scaled(path);
            // By default a scaled read refuses it too. PartShown returns a picture of the wanted
            // size, but the failure is still reported as damaged.
            EXPECT_TRUE(scaled.read(wanted).isNull());
            EXPECT_EQ(scaled.failure().reason, FailureReason::DamagedImage);
            ImageFileReader shown(path);
            EXPECT_EQ(shown.read(wanted, ImageFileReader::Damaged::PartShown).size(), wanted);
            EXPECT_EQ(shown.failure().reason, FailureReason::DamagedImage);
        }

        FailureCause why;
        EXPECT_EQ(RotateImageToJpeg(path, 1, Path(QStringLiteral("obrot.jpeg")), &why), 0);
        EXPECT_EQ(why.reason, FailureReason::DamagedImage);
        // The same result holds whether the image is kept at its size or scaled down to 100.
        for (const int width : {9999999, 100}) {
            double w = 0, h = 0;
            EXPECT_EQ(MakeScaledJpeg(path, width, w, h, &why), QString());
            EXPECT_EQ(why.reason, FailureReason::DamagedImage);
        }

        QImage cell(300, 300, QImage::Format_RGB32);
        QPainter canvas(&cell);
        PixelRect size;
        // The damaged photo is still drawn in the cell, and its full 256 by 192 size is reported.
        EXPECT_TRUE(DrawImageInCell(canvas, PixelRect{0, 0, 300, 300}, 5, path, kCellBackground, false, &size));
        EXPECT_EQ(QSize(size.width(), size.height()), QSize(256, 192));
    }
}

// Phones write data after a photo's end: a video (motion photos), a second
// image, their own records. Some programs leave stray bytes before a marker.
// Such a photo is sound.
TEST_F(ImageConversion, AJpegWithDataAfterItsEndOrStrayBytesIsSound) {
    gSettingsFolder = dir.path() + QStringLiteral("/");
    const std::pair<const char*, bool (*)(const QString&)> cases[] = {
        {"ruchome.jpg", &WriteJpegWithTrailer},
        {"nadmiarowe.jpg", &WriteJpegWithStrayBytes},
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        ASSERT_TRUE(write(path));
        ImageFileReader whole(path);
        // The whole picture is read at its full size with no failure, despite the extra bytes.
        EXPECT_EQ(whole.readStored().size(), QSize(256, 192));
        EXPECT_EQ(whole.failure().reason, FailureReason::None);
        ImageFileReader scaled(path);
        EXPECT_EQ(scaled.read(QSize(64, 48)).size(), QSize(64, 48));
        EXPECT_EQ(scaled.failure().reason, FailureReason::None);

        FailureCause why;
        EXPECT_EQ(RotateImageToJpeg(path, 1, Path(QStringLiteral("obrot.jpeg")), &why), 1);
        EXPECT_EQ(why.reason, FailureReason::None);
        for (const int width : {9999999, 100}) {
            double w = 0, h = 0;
            EXPECT_FALSE(MakeScaledJpeg(path, width, w, h, &why).isEmpty());
            EXPECT_EQ(why.reason, FailureReason::None);
        }
    }
}

// A page too large to decode is refused from its header, before anything of
// it is decoded: the preview shows it unreadable at once.
TEST_F(ImageConversion, AnImageOverTheBoundIsRefusedFromItsHeader) {
    const QString path = Path(QStringLiteral("ogromny.png"));
    ASSERT_TRUE(WritePngHeaderOnly(path, 30000, 30000));
    const ImageFileReader reader(path);
    // The size comes back empty, and the reason is known from the header alone.
    EXPECT_TRUE(reader.size().isEmpty());
    EXPECT_EQ(reader.failure().reason, FailureReason::ImageTooLarge);

    // Just within the bound, the size is read.
    const int side = static_cast<int>(std::sqrt(double(kMaxImagePixels)));
    ASSERT_TRUE(WritePngHeaderOnly(path, side, side));
    EXPECT_EQ(ImageFileReader(path).size(), QSize(side, side));

    QImage cell(200, 200, QImage::Format_RGB32);
    QPainter canvas(&cell);
    ASSERT_TRUE(WritePngHeaderOnly(path, 30000, 30000));
    // The size starts at non-zero values so the test can see DrawImageInCell set its width to 0
    // when it refuses.
    PixelRect size{1, 1, 1, 1};
    EXPECT_FALSE(DrawImageInCell(canvas, PixelRect{0, 0, 200, 200}, 5, path, kCellBackground, false, &size));
    EXPECT_EQ(size.width(), 0);
}

// A JPEG file's sides go to 65 500 pixels: a strip longer than that, within
// the bound of pixels, cannot be turned or made a PDF page, and says so.
TEST_F(ImageConversion, AnImageLongerThanAJpegMayBeIsRefusedAsTooLarge) {
    gSettingsFolder = dir.path() + QStringLiteral("/");
    // 70000 by 2 is only 140000 pixels, within the pixel bound, but one side is longer than a JPEG
    // allows.
    QImage strip(70000, 2, QImage::Format_RGB32);
    strip.fill(Qt::darkBlue);
    const QString source = WriteImage(QStringLiteral("pasek.png"), strip);
    FailureCause why;
    EXPECT_EQ(RotateImageToJpeg(source, 0, Path(QStringLiteral("obrot.jpeg")), &why), 0);
    EXPECT_EQ(why.reason, FailureReason::ImageTooLarge);
    // A refused rotation leaves no target file.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("obrot.jpeg"))));
    double w = 0, h = 0;
    why = {};
    EXPECT_EQ(MakeScaledJpeg(source, 9999999, w, h, &why), QString());
    EXPECT_EQ(why.reason, FailureReason::ImageTooLarge);

    // Turned a quarter, one just within the limit is written the other way.
    QImage longest(65490, 2, QImage::Format_RGB32);
    longest.fill(Qt::darkBlue);
    const QString within = WriteImage(QStringLiteral("najdluzszy.png"), longest);
    // A 65490 by 2 picture turned a quarter is written as 2 by 65490.
    EXPECT_EQ(RotateImageToJpeg(within, 1, Path(QStringLiteral("obrot.jpeg")), &why), 1);
    EXPECT_EQ(QImageReader(Path(QStringLiteral("obrot.jpeg"))).size(), QSize(2, 65490));
    EXPECT_FALSE(MakeScaledJpeg(within, 9999999, w, h, &why).isEmpty());  // 65 500 with its margin
    // 65490 plus 5 margin pixels on each side gives 65500, just within a JPEG's side limit.
    EXPECT_EQ(w, 65500);
}

TEST_F(ImageConversion, RotateFailuresGiveZero) {
    const QString source = WriteImage(QStringLiteral("photo.png"), QuadrantImage(64, 48));
    QFile garbage(Path(QStringLiteral("garbage.jpg")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("no picture here");
    garbage.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpeg")));

    struct Case {
        const char* name;
        QString source;
        int mode;
        QString target;
    };
    // The cases are a source that is missing, one that is not an image, a target folder that is
    // missing, a target that is a folder, and a mode outside 0 to 5.
    const Case cases[] = {
        {"missing source", Path(QStringLiteral("missing.jpg")), 0, Path(QStringLiteral("a.jpeg"))},
        {"unreadable source", garbage.fileName(), 1, Path(QStringLiteral("b.jpeg"))},
        {"destination folder missing", source, 0, Path(QStringLiteral("no-such-folder/c.jpeg"))},
        {"destination is a folder", source, 0, Path(QStringLiteral("folder.jpeg"))},
        {"unknown mode", source, 6, Path(QStringLiteral("d.jpeg"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RotateImageToJpeg(c.source, c.mode, c.target), 0);
        // Each failure leaves no file at the target. For "folder.jpeg" the folder is still there,
        // but it is not a file.
        EXPECT_FALSE(QFileInfo(c.target).isFile());
    }
}

// A JPEG that cannot be written says why (a rotation, a scanner's page made
// a JPEG, the scaled copy of a PDF page), leaves nothing behind, and an
// older file of that name stays as it was.
class JpegWriteFailure : public ::testing::TestWithParam<std::pair<WriteFault, FailureReason>> {};

TEST_P(JpegWriteFailure, SaysWhyAndLeavesTheOlderFile) {
    // Real failures need a disk of the test's own: as root here, elsewhere in
    // a private user and mount namespace.
    if (::geteuid() != 0 && !OnTinyDisk()) return RunThisTestOnTinyDisk();
    const auto [fault, reason] = GetParam();
    QTemporaryDir sources;
    const QString photo = sources.filePath(QStringLiteral("zdjecie.png"));
    ASSERT_TRUE(QuadrantImage(64, 48).save(photo));
    const QString page = sources.filePath(QStringLiteral("skan.pnm"));
    // A scanner's page is stored as a PNM. Mode 0 turns it into a JPEG.
    ASSERT_TRUE(WritePnmFile(QuadrantImage(64, 48).convertToFormat(QImage::Format_RGB888), page));
    // The names the three writers produce. "tempfile.jpg" is MakeScaledJpeg's output in
    // gSettingsFolder.
    const QStringList written = {"obrot.jpeg", "skan.jpeg", "tempfile.jpg"};
    for (const bool older : {false, true}) {
        if (older && fault == WriteFault::MissingFolder) continue;
        SCOPED_TRACE(older ? "over older files" : "new files");
        // Each pass mounts a new filesystem, so the pass over older files starts from only those
        // files.
        FullFilesystem disk;
        ASSERT_TRUE(disk.Mounted());
        if (older) {
            // The older files go in the disk's own folder. Each holds "stary" so any change to it
            // shows.
            for (const QString& name : written) ASSERT_TRUE(WriteFileBytes(disk.Path() + name, "stary"));
        }
        const QString folder = disk.Bring(fault);
        FailureCause why;
        EXPECT_EQ(RotateImageToJpeg(photo, 1, folder + "obrot.jpeg", &why), 0);
        EXPECT_EQ(why.reason, reason);
        EXPECT_EQ(RotateImageToJpeg(page, 0, folder + "skan.jpeg", &why), 0);
        EXPECT_EQ(why.reason, reason);
        // MakeScaledJpeg writes into gSettingsFolder, so the fault applies to it through this
        // setting.
        gSettingsFolder = folder;
        double width = 0, height = 0;
        EXPECT_EQ(MakeScaledJpeg(photo, 9999999, width, height, &why), QString());
        EXPECT_EQ(why.reason, reason);
        disk.Release();
        // The disk is listed after Release, sorted by name, hidden files included.
        QStringList left = QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // ".filler" is not one of the written names, so it is left out of the comparison.
        left.removeAll(QStringLiteral(".filler"));
        // With no older files nothing may be left. With them, exactly the three names remain,
        // sorted as in written.
        EXPECT_EQ(left, older ? written : QStringList());
        if (older) {
            for (const QString& name : written) EXPECT_EQ(ReadFileBytes(disk.Path() + name), "stary");
        }
    }
}

// Each fault gets its own test, named by WriteFaultName.
INSTANTIATE_TEST_SUITE_P(Faults, JpegWriteFailure,
                         ::testing::Values(std::pair{WriteFault::MissingFolder, FailureReason::NotFound},
                                           std::pair{WriteFault::FullDisk, FailureReason::DiskFull},
                                           std::pair{WriteFault::ReadOnlyDisk, FailureReason::ReadOnlyFileSystem},
                                           std::pair{WriteFault::ClosedFolder, FailureReason::NoPermission}),
                         [](const auto& info) { return std::string(WriteFaultName(info.param.first)); });

TEST_F(ImageConversion, ScaledJpegHasWhiteMarginAndNeverEnlarges) {
    gSettingsFolder = dir.path() + QStringLiteral("/");
    struct Case {
        const char* name;
        QSize image;
        int width;
        QSize written;
    };
    // The requested width is the picture's width without the margin, and 10 is added to each side.
    // For example, 112 by 84 at width 100 scales to 100 by 75, which is written as 110 by 85.
    const Case cases[] = {
        {"full size", {400, 300}, 9999999, {410, 310}},
        {"tiny image kept at its size", {4, 2}, 9999999, {14, 12}},
        {"width equal to the image", {400, 300}, 400, {410, 310}},
        {"scaled down by half", {400, 300}, 200, {210, 160}},
        {"scaled down, inexact scale", {112, 84}, 100, {110, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = WriteImage(QStringLiteral("page.png"), QuadrantImage(c.image.width(), c.image.height()));
        double width = 0;
        double height = 0;
        // A successful call returns the fixed path of "tempfile.jpg" in gSettingsFolder.
        ASSERT_EQ(MakeScaledJpeg(source, c.width, width, height), gSettingsFolder + QStringLiteral("tempfile.jpg"));
        EXPECT_EQ(width, c.written.width());
        EXPECT_EQ(height, c.written.height());
        QByteArray format;
        const QImage written = ReadBack(gSettingsFolder + QStringLiteral("tempfile.jpg"), &format);
        EXPECT_EQ(format, "jpeg");
        EXPECT_EQ(written.size(), c.written);
        EXPECT_TRUE(ColoursNear(written.pixel(0, 0), 0xFFFFFFFF, kJpegTolerance));
        EXPECT_TRUE(ColoursNear(written.pixel(written.width() - 1, written.height() - 1), 0xFFFFFFFF, kJpegTolerance));
        // Only pictures at least 100 wide have room for samples on both sides of the 5-pixel
        // margin.
        if (c.image.width() >= 100) {
            // The margin is 5 pixels on each side, the picture fills the rest.
            const int midY = written.height() / 4;
            EXPECT_TRUE(ColoursNear(written.pixel(1, midY), 0xFFFFFFFF, kJpegTolerance));
            EXPECT_TRUE(ColoursNear(written.pixel(8, midY), R, kJpegTolerance));
            EXPECT_TRUE(ColoursNear(written.pixel(written.width() - 9, midY), G, kJpegTolerance));
            EXPECT_TRUE(ColoursNear(written.pixel(written.width() - 2, midY), 0xFFFFFFFF, kJpegTolerance));
        }
    }
}

TEST_F(ImageConversion, ScaledJpegOfTurnedPhotoIsUpright) {
    gSettingsFolder = dir.path() + QStringLiteral("/");
    const QString source = Path(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(WriteJpegWithOrientation(QuadrantImage(64, 48), source, 6));
    double width = 0;
    double height = 0;
    ASSERT_FALSE(MakeScaledJpeg(source, 9999999, width, height).isEmpty());
    // The stored 64 by 48 picture is upright at 48 by 64, and the margin makes it 58 by 74.
    EXPECT_EQ(width, 58);
    EXPECT_EQ(height, 74);
}

TEST_F(ImageConversion, ScaledJpegFailuresGiveEmptyPath) {
    const QString source = WriteImage(QStringLiteral("page.png"), QuadrantImage(40, 30));
    double width = 0;
    double height = 0;

    gSettingsFolder = dir.path() + QStringLiteral("/");
    EXPECT_EQ(MakeScaledJpeg(Path(QStringLiteral("missing.png")), 9999999, width, height), QString());
    // A failed call leaves no "tempfile.jpg" behind.
    EXPECT_FALSE(QFileInfo::exists(gSettingsFolder + QStringLiteral("tempfile.jpg")));

    gSettingsFolder = dir.path() + QStringLiteral("/no-such-folder/");
    // A gSettingsFolder that does not exist gives an empty path.
    EXPECT_EQ(MakeScaledJpeg(source, 9999999, width, height), QString());
}

}  // namespace
