/*
 * Tests AssembleScanImage, which turns the frames a SANE device sends (parameters plus bytes) into
 * one QImage, or into a null image and a Polish message. Eight-bit and 16-bit gray become
 * Grayscale8 and Grayscale16, RGB becomes RGB888 or RGBX64, 1-bit gray becomes Mono, and three
 * single-colour frames in any order become one RGB image. Parameters builds the SANE_Parameters,
 * Samples16 packs 16-bit samples in host byte order, and Assemble passes the error text out when
 * asked.
 */
#include "output/scan_image_assembly.h"

#include <QRgba64>

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

// `format` is a number: a device may send one the SANE_Frame enumeration does
// not name, and such a value is stored as its bytes, as the library does.
SANE_Parameters Parameters(int format, int depth, int width, int lines, int bytesPerLine, bool last = true) {
    // The parameters are value-initialised, so any field not set here is zero.
    SANE_Parameters p{};
    std::underlying_type_t<SANE_Frame> raw = format;
    std::memcpy(&p.format, &raw, sizeof raw);
    // In multi-frame tests only the last frame is marked last; single-frame tests keep the default
    // of true.
    p.last_frame = last ? SANE_TRUE : SANE_FALSE;
    p.depth = depth;
    p.pixels_per_line = width;
    p.lines = lines;
    p.bytes_per_line = bytesPerLine;
    return p;
}

ScanFrame Frame(const SANE_Parameters& p, const QByteArray& data) {
    return ScanFrame{p, data};
}

// 16-bit samples as SANE sends them: in the machine's byte order.
QByteArray Samples16(std::initializer_list<quint16> samples) {
    QByteArray bytes;
    // Each sample's two bytes are copied as they lie in memory, so the byte order is the host's.
    for (quint16 sample : samples) bytes.append(reinterpret_cast<const char*>(&sample), 2);
    return bytes;
}

QImage Assemble(const std::vector<ScanFrame>& frames, QString* error = nullptr) {
    QString text;
    QImage image = AssembleScanImage(frames, text);
    // The message is returned only when asked for; a null pointer drops it.
    if (error) *error = text;
    return image;
}

TEST(ScanImageAssembly, GrayLinesSkipTheirPaddingBytes) {
    // Two lines of three pixels, each line padded to four bytes.
    const QImage image = Assemble({Frame(Parameters(SANE_FRAME_GRAY, 8, 3, 2, 4), "\x10\x20\x30\xEE\x40\x50\x60\xEE")});
    ASSERT_EQ(image.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(qGray(image.pixel(0, 0)), 0x10);
    EXPECT_EQ(qGray(image.pixel(2, 0)), 0x30);
    EXPECT_EQ(qGray(image.pixel(0, 1)), 0x40);
    EXPECT_EQ(qGray(image.pixel(2, 1)), 0x60);
}

TEST(ScanImageAssembly, RgbPixelsKeepTheirChannels) {
    const QImage image =
        Assemble({Frame(Parameters(SANE_FRAME_RGB, 8, 2, 1, 6), QByteArray("\xFF\x00\x00\x01\x02\x03", 6))});
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(1, 2, 3));
}

TEST(ScanImageAssembly, SixteenBitSamplesAreReadInTheMachinesByteOrder) {
    const QImage gray = Assemble({Frame(Parameters(SANE_FRAME_GRAY, 16, 2, 1, 4), Samples16({0x1234, 0xFFFF}))});
    ASSERT_EQ(gray.format(), QImage::Format_Grayscale16);
    // The samples are read as raw quint16 from the scan line, so their values are compared without
    // conversion.
    EXPECT_EQ(reinterpret_cast<const quint16*>(gray.constScanLine(0))[0], 0x1234);
    EXPECT_EQ(reinterpret_cast<const quint16*>(gray.constScanLine(0))[1], 0xFFFF);

    const QImage rgb = Assemble({Frame(Parameters(SANE_FRAME_RGB, 16, 1, 1, 6), Samples16({0x0102, 0x8000, 0xFFFE}))});
    ASSERT_EQ(rgb.format(), QImage::Format_RGBX64);
    const QRgba64 pixel = rgb.pixelColor(0, 0).rgba64();
    EXPECT_EQ(pixel.red(), 0x0102);
    EXPECT_EQ(pixel.green(), 0x8000);
    EXPECT_EQ(pixel.blue(), 0xFFFE);
    // The device sends no alpha, so in RGBX64 it reads as full.
    EXPECT_EQ(pixel.alpha(), 0xFFFF);
}

TEST(ScanImageAssembly, LineArtHasTheLeftmostPixelInTheHighestBitAndASetBitBlack) {
    // Ten pixels: black and white by turns for eight, then white, black.
    const QImage image = Assemble({Frame(Parameters(SANE_FRAME_GRAY, 1, 10, 1, 2), "\xAA\x40")});
    ASSERT_EQ(image.format(), QImage::Format_Mono);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb expected[10] = {black, white, black, white, black, white, black, white, white, black};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(image.pixel(x, 0), expected[x]) << x;
}

TEST(ScanImageAssembly, ThreeColourFramesInAnyOrderMakeOneRgbImage) {
    const SANE_Frame orders[][3] = {{SANE_FRAME_RED, SANE_FRAME_GREEN, SANE_FRAME_BLUE},
                                    {SANE_FRAME_BLUE, SANE_FRAME_RED, SANE_FRAME_GREEN}};
    const QByteArray samples[3] = {"\x11\x12", "\x21\x22", "\x31\x32"};  // red, green, blue
    for (const auto& order : orders) {
        std::vector<ScanFrame> frames;
        for (int i = 0; i < 3; ++i)
            frames.push_back(Frame(Parameters(order[i], 8, 2, 1, 2, i == 2), samples[order[i] - SANE_FRAME_RED]));
        const QImage image = Assemble(frames);
        ASSERT_EQ(image.format(), QImage::Format_RGB888);
        EXPECT_EQ(image.pixel(0, 0), qRgb(0x11, 0x21, 0x31));
        EXPECT_EQ(image.pixel(1, 0), qRgb(0x12, 0x22, 0x32));
    }

    std::vector<ScanFrame> deep;
    const quint16 values[3] = {0x1000, 0x2000, 0x3000};
    for (int i = 0; i < 3; ++i)
        deep.push_back(Frame(Parameters(SANE_FRAME_RED + i, 16, 1, 1, 2, i == 2), Samples16({values[i]})));
    const QImage image = Assemble(deep);
    ASSERT_EQ(image.format(), QImage::Format_RGBX64);
    EXPECT_EQ(image.pixelColor(0, 0).rgba64(), QRgba64::fromRgba64(0x1000, 0x2000, 0x3000, 0xFFFF));
}

TEST(ScanImageAssembly, APageOfUnknownHeightHasTheLinesRead) {
    // lines −1 means the height is unknown, so six bytes at two per line give three lines.
    const QImage image = Assemble({Frame(Parameters(SANE_FRAME_GRAY, 8, 2, -1, 2), "\x01\x02\x03\x04\x05\x06")});
    EXPECT_EQ(image.size(), QSize(2, 3));
}

TEST(ScanImageAssembly, APageThatEndedEarlyKeepsItsCompleteLines) {
    // Four lines announced, two and a half sent.
    const QImage image = Assemble({Frame(Parameters(SANE_FRAME_GRAY, 8, 2, 4, 2), "\x01\x02\x03\x04\x05")});
    EXPECT_EQ(image.size(), QSize(2, 2));
    // Bytes beyond the announced lines are not part of the page.
    const QImage longer = Assemble({Frame(Parameters(SANE_FRAME_GRAY, 8, 2, 1, 2), "\x01\x02\x03\x04")});
    EXPECT_EQ(longer.size(), QSize(2, 1));
}

struct RefusedCase {
    const char* name;
    std::vector<ScanFrame> frames;
    const char* errorStart;
};

// Test names carry the case's name; so do messages.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedFrames : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFrames, GiveNoImageAndSayWhy) {
    QString error;
    const QImage image = Assemble(GetParam().frames, &error);
    EXPECT_TRUE(image.isNull());
    // Only the start of the message is compared, so more text may follow it.
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(GetParam().errorStart))) << error.toStdString();
}

// A valid one-line gray frame of two pixels, used where only the bytes or a second frame differ.
const auto kGray = Parameters(SANE_FRAME_GRAY, 8, 2, 1, 2);

// Three messages cover the refusals. The first is for nothing sent or an empty image: no frame, no
// bytes, or zero width or lines. The second is for an unsupported format: an unnamed format value,
// 4-bit gray or 1-bit colour. The third is for inconsistent parameters: two RGB pixels needing 6
// bytes per line but given 4, a colour set missing a colour or repeating one, colour frames of
// different widths, or a gray frame followed by a colour frame.
INSTANTIATE_TEST_SUITE_P(
    ScanImageAssembly, RefusedFrames,
    ::testing::Values(RefusedCase{"NoFrame", {}, "Urządzenie nie przesłało obrazu"},
                      RefusedCase{"NoBytes", {Frame(kGray, "")}, "Urządzenie przesłało pusty obraz"},
                      RefusedCase{"NoWidth",
                                  {Frame(Parameters(SANE_FRAME_GRAY, 8, 0, 1, 2), "\x01\x02")},
                                  "Urządzenie przesłało pusty obraz"},
                      RefusedCase{"NoLines",
                                  {Frame(Parameters(SANE_FRAME_GRAY, 8, 2, 0, 2), "\x01\x02")},
                                  "Urządzenie przesłało pusty obraz"},
                      RefusedCase{"JpegFrame",
                                  {Frame(Parameters(0x0B, 8, 2, 1, 2), "\x01\x02")},
                                  "Urządzenie przesłało obraz w formacie, którego program nie obsługuje"},
                      RefusedCase{"FourBitGray",
                                  {Frame(Parameters(SANE_FRAME_GRAY, 4, 2, 1, 1), "\x01")},
                                  "Urządzenie przesłało obraz w formacie, którego program nie obsługuje"},
                      RefusedCase{"OneBitColour",
                                  {Frame(Parameters(SANE_FRAME_RGB, 1, 8, 1, 3), "\x01\x02\x03")},
                                  "Urządzenie przesłało obraz w formacie, którego program nie obsługuje"},
                      RefusedCase{"LinesShorterThanTheirPixels",
                                  {Frame(Parameters(SANE_FRAME_RGB, 8, 2, 1, 4), "\x01\x02\x03\x04")},
                                  "Urządzenie przesłało niespójne parametry"},
                      RefusedCase{"TwoColourFrames",
                                  {Frame(Parameters(SANE_FRAME_RED, 8, 2, 1, 2, false), "\x01\x02"),
                                   Frame(Parameters(SANE_FRAME_GREEN, 8, 2, 1, 2), "\x01\x02")},
                                  "Urządzenie przesłało niespójne parametry"},
                      RefusedCase{"ARepeatedColour",
                                  {Frame(Parameters(SANE_FRAME_RED, 8, 2, 1, 2, false), "\x01\x02"),
                                   Frame(Parameters(SANE_FRAME_RED, 8, 2, 1, 2, false), "\x01\x02"),
                                   Frame(Parameters(SANE_FRAME_BLUE, 8, 2, 1, 2), "\x01\x02")},
                                  "Urządzenie przesłało niespójne parametry"},
                      RefusedCase{"ColourFramesOfTwoWidths",
                                  {Frame(Parameters(SANE_FRAME_RED, 8, 2, 1, 2, false), "\x01\x02"),
                                   Frame(Parameters(SANE_FRAME_GREEN, 8, 1, 1, 1, false), "\x01"),
                                   Frame(Parameters(SANE_FRAME_BLUE, 8, 2, 1, 2), "\x01\x02")},
                                  "Urządzenie przesłało niespójne parametry"},
                      RefusedCase{"GrayWithAColourFrame",
                                  {Frame(kGray, "\x01\x02"), Frame(Parameters(SANE_FRAME_RED, 8, 2, 1, 2), "\x01\x02")},
                                  "Urządzenie przesłało niespójne parametry"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
