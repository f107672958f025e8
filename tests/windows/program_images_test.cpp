/*
 * Checks the program's built-in pictures and language flags. Each index from 0 to
 * kProgramImageCount minus one must give a 16×16 picture with some but not all pixels drawn, no
 * two of them alike, and a usable icon. Indexes outside that range give null pictures and icons.
 * Sort arrows 13 and 14 are compared by the width of their rows, and the two flags by size and
 * sampled colours.
 */
#include "windows/program_images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

namespace {

// Counts the pixels of a picture that are drawn (not fully transparent).
int drawnPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
    return count;
}

TEST(ProgramImagesTest, EveryIndexIsADistinct16By16PictureOnATransparentGround) {
    QSet<QByteArray> seen;
    for (int index = 0; index < kProgramImageCount; ++index) {
        SCOPED_TRACE(index);
        const QImage image = ProgramImage(index).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(16, 16));
        const int drawn = drawnPixels(image);
        // More than 8 drawn pixels rules out a near-empty picture. Fewer than 256, which is 16×16,
        // means at least one pixel stays transparent.
        EXPECT_GT(drawn, 8);
        EXPECT_LT(drawn, 256);  // the corners stay see-through
        // Pictures are compared by their raw ARGB32 bytes. Two pictures with identical pixels
        // collapse into one set entry, and the final count then falls short.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        EXPECT_FALSE(ProgramIcon(index).isNull());
    }
    EXPECT_EQ(seen.size(), kProgramImageCount);
}

TEST(ProgramImagesTest, IndexesOutsideTheListGiveNoPicture) {
    for (int index : {-1, kProgramImageCount, 100}) {
        EXPECT_TRUE(ProgramImage(index).isNull());
        EXPECT_TRUE(ProgramIcon(index).isNull());
    }
}

TEST(ProgramImagesTest, TheSortArrowsPointUpAndDown) {
    // Ascending (13) has its wide side at the bottom, descending (14) at the top.
    auto rowWidth = [](int index, int y) {
        const QImage image = ProgramImage(index).toImage().convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        for (int x = 0; x < 16; ++x)
            if (qAlpha(image.pixel(x, y)) > 128) ++count;
        return count;
    };
    // Row 10 lies below row 6, so for arrow 13 the lower row is the wider one.
    EXPECT_GT(rowWidth(13, 10), rowWidth(13, 6));
    EXPECT_GT(rowWidth(14, 6), rowWidth(14, 10));
}

}  // namespace

TEST(ProgramImagesTest, LanguageFlagsAreTwoDistinct19By13Pictures) {
    const QImage polish = LanguageFlag("PL").toImage().convertToFormat(QImage::Format_RGB32);
    const QImage british = LanguageFlag("EN").toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(polish.size(), QSize(19, 13));
    EXPECT_EQ(british.size(), QSize(19, 13));
    EXPECT_NE(polish, british);
    // White over red.
    EXPECT_EQ(polish.pixelColor(9, 3), QColor(Qt::white));
    EXPECT_GT(polish.pixelColor(9, 10).red(), 180);
    EXPECT_LT(polish.pixelColor(9, 10).green(), 60);
    // The lookup is case-sensitive: lower-case "pl" gives no flag.
    EXPECT_TRUE(LanguageFlag("pl").isNull());
}
