/*
 * Tests for the image output helpers: DrawImageInCell, ColorToArgb, GetEncoderClsid and
 * DrawRoundedSelection. Most tests paint onto a canvas filled with one marker colour, then probe
 * single pixels with PixelNear, allowing a small tolerance where scaling or JPEG loss blends
 * colours. DrawImageInCell is expected to shrink the cell by the margin and fit the picture into
 * that inner area, keeping its proportions. The picture gets a white frame and a grey outline
 * around it, and the rest of the cell is filled with the background. An unreadable source must
 * produce a placeholder instead.
 */
#include "output/image_drawing.h"
#include "output/jpeg_encoder.h"
#include "support/test_images.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kUntouched = 0xFFFF00FF;  // canvas colour outside the cell
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey = 0xFFB2B2B2;
// The cell fill as an opaque pixel; the ColorToArgb test pins it to 0xFFF2F0E3.
const QRgb kBackground = ColorToArgb(kPreviewBackground, 255);

::testing::AssertionResult PixelNear(const QImage& canvas, int x, int y, QRgb expected, int tolerance) {
    const QRgb actual = canvas.pixel(x, y);
    if (ColoursNear(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    // std::hex stays on the stream, so the expected colour is printed in hex as well.
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                                         << ", expected " << expected;
}

QImage Canvas() {
    // RGB32 has no alpha, so every probe reads the composited, opaque result of any blended
    // drawing.
    QImage canvas(240, 200, QImage::Format_RGB32);
    canvas.fill(QColor::fromRgba(kUntouched));
    return canvas;
}

struct DrawResult {
    QImage canvas;
    bool drawn = false;
    // Starts at -1 in every field so a test can tell whether DrawImageInCell wrote it, even when
    // it writes zeros.
    PixelRect imageSize{-1, -1, -1, -1};
};

DrawResult Draw(const QString& path, const PixelRect& cell, int margin, bool topAlign) {
    DrawResult result{Canvas()};
    QPainter painter(&result.canvas);
    result.drawn = DrawImageInCell(painter, cell, margin, path, kPreviewBackground, topAlign, &result.imageSize);
    return result;
}

// The image fills `image`, which has its white frame and grey outline 3
// pixels out, the cell background beyond, and the canvas is untouched outside
// the cell.
void ExpectFramedImage(const QImage& canvas, const QRect& image, const PixelRect& cell, int tolerance) {
    const int midX = image.center().x();
    const int midY = image.center().y();
    const int right = image.left() + image.width();  // first column past the image
    const int bottom = image.top() + image.height();

    // Corners take the caller's tolerance because smooth scaling blends each quadrant's edge
    // pixels.
    EXPECT_TRUE(PixelNear(canvas, image.left(), image.top(), kTopLeftColour, tolerance));
    EXPECT_TRUE(PixelNear(canvas, right - 1, image.top(), kTopRightColour, tolerance));
    EXPECT_TRUE(PixelNear(canvas, image.left(), bottom - 1, kBottomLeftColour, tolerance));
    EXPECT_TRUE(PixelNear(canvas, right - 1, bottom - 1, kBottomRightColour, tolerance));

    // The white frame touches the image: one pixel out, at the middle of each edge.
    for (const auto& [x, y] :
         {std::pair{image.left() - 1, midY}, {right, midY}, {midX, image.top() - 1}, {midX, bottom}})
        EXPECT_TRUE(PixelNear(canvas, x, y, kWhite, 0));
    for (const auto& [x, y] :
         {std::pair{image.left() - 3, midY}, {right + 3, midY}, {midX, image.top() - 3}, {midX, bottom + 3}})
        EXPECT_TRUE(PixelNear(canvas, x, y, kGrey, 1));
    // Background just beyond the outline and at both inner corners of the cell shows that the
    // whole cell was filled.
    for (const auto& [x, y] : {std::pair{image.left() - 4, midY},
                               {right + 4, midY},
                               {cell.left, cell.top},
                               {cell.right - 1, cell.bottom - 1}})
        EXPECT_TRUE(PixelNear(canvas, x, y, kBackground, 0));
    // Probe outside the cell only where the canvas has such a column; a cell at x 0 has none to
    // its left.
    if (cell.right < canvas.width()) {
        EXPECT_TRUE(PixelNear(canvas, cell.right, cell.top, kUntouched, 0));
    }
    if (cell.left > 0) {
        EXPECT_TRUE(PixelNear(canvas, cell.left - 1, cell.top, kUntouched, 0));
    }
}

// Each test gets its own temporary folder, which QTemporaryDir deletes with the fixture.
class ImageDrawing : public ::testing::Test {
protected:
    QString WriteImage(const QString& name, const QImage& image) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QTemporaryDir dir;
};

TEST(ImageColours, ClassColourBecomesArgb) {
    EXPECT_EQ(ColorToArgb(kSelectionColour, kSelectionAlpha), 0x195497F1u);
    EXPECT_EQ(ColorToArgb(kPreviewBackground, 255), 0xFFF2F0E3u);
    EXPECT_EQ(ColorToArgb(0x0000FF, 128), 0x80FF0000u);  // red sits in the lowest byte
    // The colour's top byte is dropped; alpha comes only from the second argument.
    EXPECT_EQ(ColorToArgb(0xFF000000 | 0x00FF00, 0), 0x0000FF00u);
}

TEST(ImageEncoder, FindsJpegWriterByExactMimeType) {
    QByteArray encoder;
    // A found type gives a non-negative result and stores a format name that QImageReader lists.
    EXPECT_GE(GetEncoderClsid("image/jpeg", encoder), 0);
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains(encoder)) << encoder.constData();

    // Matching is exact and case-sensitive. Other case, a shortened name, another type or an empty
    // string each return -1 and leave the out-argument untouched.
    for (const char* mimeType : {"IMAGE/JPEG", "image/jpe", "application/pdf", ""}) {
        QByteArray unchanged = "before";
        EXPECT_EQ(GetEncoderClsid(mimeType, unchanged), -1) << mimeType;
        EXPECT_EQ(unchanged, "before");
    }
}

TEST_F(ImageDrawing, FitsImageIntoInnerArea) {
    struct Case {
        const char* name;
        QSize image;
        PixelRect cell;
        int margin;
        bool topAlign;
        QRect drawn;
    };
    // Expected rectangles are the exact fit with fractions dropped. For example, 400 x 100 into
    // 130 x 130 scales by 0.325 to 130 x 32.5. It then sits (130 − 32.5) / 2 = 48.75 below 10, so
    // at y 58 and 32 high.
    const Case cases[] = {
        // Inner area 130 x 130 at (10, 10).
        {"same proportions", {260, 260}, {0, 0, 150, 150}, 10, false, {10, 10, 130, 130}},
        {"wide, centred vertically", {400, 100}, {0, 0, 150, 150}, 10, false, {10, 58, 130, 32}},
        {"wide, top-aligned", {400, 100}, {0, 0, 150, 150}, 10, true, {10, 10, 130, 32}},
        {"tall, centred horizontally", {100, 400}, {0, 0, 150, 150}, 10, false, {58, 10, 32, 130}},
        {"tall ignores top-align", {100, 400}, {0, 0, 150, 150}, 10, true, {58, 10, 32, 130}},
        // Inner area 190 x 150 at (5, 5).
        {"same proportions, not square", {380, 300}, {0, 0, 200, 160}, 5, false, {5, 5, 190, 150}},
        {"same proportions, inexact scale", {741, 585}, {0, 0, 200, 160}, 5, false, {5, 5, 190, 150}},
        {"tiny image enlarged", {4, 2}, {0, 0, 200, 160}, 5, false, {5, 32, 190, 95}},
        // A strip cell away from the origin: inner area 130 x 130 at (30, 15).
        {"photo in a strip cell", {4000, 3000}, {20, 5, 170, 155}, 10, false, {30, 31, 130, 97}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One file name is reused, so each case overwrites the previous picture.
        const QString path = WriteImage(QStringLiteral("image.png"), QuadrantImage(c.image.width(), c.image.height()));
        const DrawResult result = Draw(path, c.cell, c.margin, c.topAlign);
        EXPECT_TRUE(result.drawn);
        // imageSize reports the source's own pixel size at the origin, not the drawn size.
        EXPECT_EQ(result.imageSize, (PixelRect{0, 0, c.image.width(), c.image.height()}));
        ExpectFramedImage(result.canvas, c.drawn, c.cell, 8);
    }
}

TEST_F(ImageDrawing, HonoursCameraOrientation) {
    // Stored 40 x 20 with "turn a quarter clockwise to show": upright it is 20 x 40,
    // so the height decides: 65 x 130, centred by 32.
    const QString path = dir.filePath(QStringLiteral("camera.jpg"));
    // Writes orientation value 6 into the JPEG; the drawer must apply it before fitting.
    ASSERT_TRUE(WriteJpegWithOrientation(QuadrantImage(40, 20), path, 6));
    const PixelRect cell{0, 0, 150, 150};
    const DrawResult result = Draw(path, cell, 10, false);
    EXPECT_TRUE(result.drawn);
    // The reported size is the upright one, with width and height swapped from the stored 40 x 20.
    EXPECT_EQ(result.imageSize, (PixelRect{0, 0, 20, 40}));

    const QRect drawn(42, 10, 65, 130);
    // After the quarter turn the stored bottom-left shows top-left, top-left shows top-right, and
    // so on. Probes sit 2 pixels inside and allow 40 for JPEG loss.
    EXPECT_TRUE(PixelNear(result.canvas, drawn.left() + 2, drawn.top() + 2, kBottomLeftColour, 40));
    EXPECT_TRUE(PixelNear(result.canvas, drawn.right() - 2, drawn.top() + 2, kTopLeftColour, 40));
    EXPECT_TRUE(PixelNear(result.canvas, drawn.left() + 2, drawn.bottom() - 2, kBottomRightColour, 40));
    EXPECT_TRUE(PixelNear(result.canvas, drawn.right() - 2, drawn.bottom() - 2, kTopRightColour, 40));
    EXPECT_TRUE(PixelNear(result.canvas, drawn.left() - 1, 75, kWhite, 0));
    EXPECT_TRUE(PixelNear(result.canvas, drawn.right() + 4, 75, kGrey, 1));
}

TEST_F(ImageDrawing, UnreadableFileDrawsPlaceholder) {
    QFile garbage(dir.filePath(QStringLiteral("garbage.jpg")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an image at all");
    garbage.close();
    QFile empty(dir.filePath(QStringLiteral("empty.png")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    // Inner area 130 x 130 at (30, 15); the band 4 out, the white frame 3 out.
    const PixelRect cell{20, 5, 170, 155};
    // Grey component 178 at alpha 128 over the background 242, 240, 227. For example, red is
    // (178·128 + 242·127) / 255 = 209.
    const QRgb band = qRgb((178 * 128 + 242 * 127) / 255, (178 * 128 + 240 * 127) / 255, (178 * 128 + 227 * 127) / 255);
    // A missing file, an empty path, non-image bytes and a zero-byte file must all fall back to
    // the same placeholder.
    for (const QString& path :
         {dir.filePath(QStringLiteral("missing.jpg")), QString(), garbage.fileName(), empty.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        const DrawResult result = Draw(path, cell, 10, false);
        EXPECT_FALSE(result.drawn);
        // A failed draw resets imageSize from its -1 start to a default PixelRect.
        EXPECT_EQ(result.imageSize, PixelRect{});
        const QImage& canvas = result.canvas;
        // Row 80 crosses the placeholder. It reads background at 25, band at 26 and outline at 27.
        // The white frame and inner area run from 28 through 162, with the outline at 163.
        EXPECT_TRUE(PixelNear(canvas, 25, 80, kBackground, 0));
        EXPECT_TRUE(PixelNear(canvas, 26, 80, band, 2));
        EXPECT_TRUE(PixelNear(canvas, 27, 80, kGrey, 1));
        EXPECT_TRUE(PixelNear(canvas, 28, 80, kWhite, 0));
        EXPECT_TRUE(PixelNear(canvas, 95, 80, kWhite, 0));
        EXPECT_TRUE(PixelNear(canvas, 162, 80, kWhite, 0));
        EXPECT_TRUE(PixelNear(canvas, 163, 80, kGrey, 1));
        // Column 95 checks the outline above and below the inner area, and the band above it.
        EXPECT_TRUE(PixelNear(canvas, 95, 12, kGrey, 1));
        EXPECT_TRUE(PixelNear(canvas, 95, 11, band, 2));
        EXPECT_TRUE(PixelNear(canvas, 95, 148, kGrey, 1));
        // The cell's own corner is background, while the column left of it is untouched.
        EXPECT_TRUE(PixelNear(canvas, 20, 5, kBackground, 0));
        EXPECT_TRUE(PixelNear(canvas, 19, 5, kUntouched, 0));
    }
}

TEST(ImageSelection, RoundedMarkerInsideRectangle) {
    QImage canvas(120, 80, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter lives in its own block so that painting ends before pixels are read.
        QPainter painter(&canvas);
        DrawRoundedSelection(painter, PixelRect{10, 10, 110, 70}, kSelectionColour, kSelectionAlpha);
    }
    // Shrunk by 2: outline columns 12 and 108, rows 12 and 68.
    for (const auto& [x, y] : {std::pair{12, 40}, {108, 40}, {60, 12}, {60, 68}})
        EXPECT_TRUE(PixelNear(canvas, x, y, kGrey, 2));
    // One pixel beyond the outline stays white.
    for (const auto& [x, y] : {std::pair{11, 40}, {109, 40}, {60, 11}, {60, 69}})
        EXPECT_TRUE(PixelNear(canvas, x, y, kWhite, 0));
    EXPECT_TRUE(PixelNear(canvas, 12, 12, kWhite, 0));               // the corner is rounded off
    // kSelectionColour at alpha 0x19 = 25 over white: red 255 − 25·(255 − 84)/255 ≈ 238, green ≈
    // 245, blue ≈ 254.
    EXPECT_TRUE(PixelNear(canvas, 60, 40, qRgb(238, 245, 254), 2));  // a faint blue wash
}

}  // namespace
