/*
 * Tests ScannerDevice and its helpers against the SANE test backend that SaneFixture sets up,
 * which lists the devices test:0 and test:1. Each test opens a device, then reads its scan choices
 * or applies settings, then reads a page through ReadPage. ReadPage takes a cancel flag and a
 * progress callback and returns a ScanPage with an Outcome, an Image and an Error. The frame cases
 * compare every pixel with scanimage's reading of the same pattern, and the error cases check that
 * a failed read leaves the device usable. The library session outlives the program's release for
 * as long as a device stays open.
 */
#include "output/scanner_device.h"

#include "output/sane_session.h"
#include "output/scan_devices.h"
#include "output/scan_settings.h"
#include "sane_fixture.h"

#include <QRgba64>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The test scanner's page: 80 x 100 mm, at its own 50 dots per inch.
const QSize kPageAt50(157, 196);

using Options = std::vector<std::pair<QByteArray, QVariant>>;

// Reads one page with a cancel flag that nothing sets, so the read ends only by finishing or
// failing. When percents is given, every progress value the device reports is appended to it in
// order.
ScanPage Read(ScannerDevice& device, std::vector<int>* percents = nullptr) {
    std::atomic<bool> cancel{false};
    return device.ReadPage(cancel, [percents](int percent) {
        if (percents) percents->push_back(percent);
    });
}

class ScannerDeviceTest : public SaneFixture {};

TEST_F(ScannerDeviceTest, ListsTheConfiguredDevicesAndStartsTheLibraryOnceForTheProgram) {
    std::vector<ScanDeviceInfo> devices;
    QString error;
    ASSERT_TRUE(ListScanDevices(devices, error)) << error.toStdString();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Name, "test:0");
    EXPECT_EQ(devices[1].Name, "test:1");
    EXPECT_EQ(devices[0].Vendor, "Noname");
    EXPECT_EQ(devices[0].DisplayText(), "Noname frontend-tester (test:0)");

    // It stays up between uses, and while a device is open even after the
    // program let go of it.
    EXPECT_TRUE(SaneSession::IsRunning());
    auto device = OpenTestScanner();
    // Releasing the program's hold while a device is open must leave the library running. Only
    // dropping the last device, at device.reset(), shuts it down, so these three steps must run in
    // this order.
    SaneSession::ReleaseProgramSession();
    EXPECT_TRUE(SaneSession::IsRunning());
    device.reset();
    EXPECT_FALSE(SaneSession::IsRunning());
}

TEST_F(ScannerDeviceTest, ADeviceThatIsNotThereIsNotOpened) {
    // test:7 lies past the two configured devices, and nosuchbackend names no backend at all. Both
    // must fail with a non-empty error instead of returning a device.
    for (const QByteArray& name : {QByteArray("test:7"), QByteArray("nosuchbackend:0")}) {
        QString error;
        EXPECT_EQ(ScannerDevice::Open(name, error), nullptr) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(ScannerDeviceTest, ADeviceOpenAlreadyIsBusy) {
    auto first = OpenTestScanner();
    QString error;
    // first still holds test:0, so a second Open of the same name fails with the busy text instead
    // of sharing the device.
    EXPECT_EQ(ScannerDevice::Open("test:0", error), nullptr);
    EXPECT_EQ(error, "Urządzenie jest zajęte.");
}

TEST_F(ScannerDeviceTest, OffersColourFirstAtTheDevicesOwnResolutionAndSource) {
    auto device = OpenTestScanner();
    ASSERT_TRUE(device);
    // ReadScanChoices lists the modes in the device's order but picks Color. Resolution and source
    // stay at the device's own current values, 50 dpi and Flatbed.
    const ScanChoices choices = ReadScanChoices(*device);
    EXPECT_EQ(choices.Modes, QStringList({"Gray", "Color"}));
    EXPECT_EQ(choices.Mode, "Color");  // the device's own is Gray
    EXPECT_EQ(choices.Resolution, 50);
    EXPECT_EQ(choices.Resolutions, std::vector<int>({50, 75, 100, 150, 200, 300, 400, 600, 1200}));
    EXPECT_EQ(choices.Sources, QStringList({"Flatbed", "Automatic Document Feeder"}));
    EXPECT_EQ(choices.Source, "Flatbed");
}

TEST_F(ScannerDeviceTest, SettingsAreAppliedAndRefusedValuesReported) {
    auto device = OpenTestScanner();
    ASSERT_TRUE(device);
    QString error;
    // Each value applied here is read back from the device below to show that the device took it.
    ASSERT_TRUE(ApplyScanSettings(*device, ScanSettings{"Color", 100, "Automatic Document Feeder"}, error));
    EXPECT_EQ(device->Value("mode").toString(), "Color");
    EXPECT_EQ(device->Value("resolution").toDouble(), 100.0);
    EXPECT_EQ(device->Value("source").toString(), "Automatic Document Feeder");
    const ScanPage page = Read(*device);
    // At 100 dpi, 80 / 25.4 * 100 = 314.96 and 100 / 25.4 * 100 = 393.7, both cut down to whole
    // pixels, which gives 314 x 393.
    EXPECT_EQ(page.Image.size(), QSize(314, 393));

    // An unknown mode with resolution 0 is refused with an error. An option the device lacks is
    // refused with a message that names it.
    EXPECT_FALSE(ApplyScanSettings(*device, ScanSettings{"Infrared", 0, {}}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(device->SetValue("no-such-option", 1, error));
    EXPECT_EQ(error, "Urządzenie nie pozwala ustawić opcji „no-such-option”.");
}

// One frame format: the options written to the device, the matching scanimage arguments, and the
// QImage format that ReadPage must produce for them.
struct FrameCase {
    const char* name;
    Options options;
    QStringList referenceOptions;  // for scanimage
    QImage::Format format;
};

// Test names carry the case's name; so do messages.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

class ScannerFrames : public SaneFixture, public ::testing::WithParamInterface<FrameCase> {};

// The pixels match scanimage's own reading of the same picture exactly.
TEST_P(ScannerFrames, ArriveAsTheImageScanimageReads) {
    // Every case reads the same colour pattern, so the reference image is comparable whatever the
    // mode and depth.
    Options options = GetParam().options;
    options.push_back({"test-picture", "Color pattern"});
    auto device = OpenTestScanner(options);
    ASSERT_TRUE(device);
    std::vector<int> percents;
    const ScanPage page = Read(*device, &percents);
    ASSERT_EQ(page.Outcome, ScanPage::Result::Done) << page.Error.toStdString();
    EXPECT_EQ(page.Image.format(), GetParam().format);
    EXPECT_EQ(page.Image.size(), kPageAt50);
    ASSERT_FALSE(percents.empty());
    // Progress only rises, and it ends at exactly 100 once the whole page is in.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);

    // scanimage reads three-pass pages with no PNG to show for them; the
    // one-pass page of the same depth is the same picture.
    const QImage reference =
        Scanimage(GetParam().referenceOptions + QStringList{"--test-picture", "Color pattern", "--resolution", "50"});
    ASSERT_EQ(reference.size(), kPageAt50);
    // Grayscale16 is only 16 bits deep, so the depth test alone would put it with the 8-bit
    // formats. It is named here so that its low bytes take part in the 64-bit comparison.
    const bool deep = page.Image.depth() > 32 || page.Image.format() == QImage::Format_Grayscale16;
    const QImage::Format common = deep ? QImage::Format_RGBX64 : QImage::Format_RGB888;
    const QImage ours = page.Image.convertToFormat(common);
    const QImage theirs = reference.convertToFormat(common);
    int differing = 0;
    // Only width * bytes-per-pixel of each row is compared, 8 for RGBX64 and 3 for RGB888 (157 * 3
    // = 471 bytes here), because QImage pads each scan line and the padding need not match.
    for (int y = 0; y < ours.height(); ++y)
        differing += std::memcmp(ours.constScanLine(y), theirs.constScanLine(y), ours.width() * (deep ? 8 : 3)) != 0;
    EXPECT_EQ(differing, 0);
}

// Each test's name ends with the case's name, for example
// TestScanner/ScannerFrames.ArriveAsTheImageScanimageReads/LineArt.
INSTANTIATE_TEST_SUITE_P(
    TestScanner, ScannerFrames,
    ::testing::Values(
        FrameCase{
            "Gray8", {{"mode", "Gray"}, {"depth", 8}}, {"--mode", "Gray", "--depth", "8"}, QImage::Format_Grayscale8},
        FrameCase{"Gray16",
                  {{"mode", "Gray"}, {"depth", 16}},
                  {"--mode", "Gray", "--depth", "16"},
                  QImage::Format_Grayscale16},
        FrameCase{"LineArt", {{"mode", "Gray"}, {"depth", 1}}, {"--mode", "Gray", "--depth", "1"}, QImage::Format_Mono},
        FrameCase{
            "Colour8", {{"mode", "Color"}, {"depth", 8}}, {"--mode", "Color", "--depth", "8"}, QImage::Format_RGB888},
        FrameCase{"Colour16",
                  {{"mode", "Color"}, {"depth", 16}},
                  {"--mode", "Color", "--depth", "16"},
                  QImage::Format_RGBX64},
        FrameCase{"ThreePass8",
                  {{"mode", "Color"}, {"depth", 8}, {"three-pass", true}, {"three-pass-order", "GBR"}},
                  {"--mode", "Color", "--depth", "8"},
                  QImage::Format_RGB888},
        FrameCase{"ThreePass16",
                  {{"mode", "Color"}, {"depth", 16}, {"three-pass", true}},
                  {"--mode", "Color", "--depth", "16"},
                  QImage::Format_RGBX64}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(ScannerDeviceTest, AHandScannerPageOfUnknownHeightIsReadToItsEnd) {
    auto device = OpenTestScanner({{"hand-scanner", true}});
    ASSERT_TRUE(device);
    std::vector<int> percents;
    const ScanPage page = Read(*device, &percents);
    ASSERT_EQ(page.Outcome, ScanPage::Result::Done) << page.Error.toStdString();
    // 110 / 25.4 * 50 = 216.5 and 170 / 25.4 * 50 = 334.6, cut down to 216 x 334.
    EXPECT_EQ(page.Image.size(), QSize(216, 334));  // 110 x 170 mm
    // -1 is what is reported first for a page whose height the device does not give in advance.
    EXPECT_EQ(percents.front(), -1);
}

TEST_F(ScannerDeviceTest, EachPageCanBeReadAgainFromTheOpenDevice) {
    auto device = OpenTestScanner({{"mode", "Color"}});
    ASSERT_TRUE(device);
    // Three reads in a row on one open device, each Done, show that a finished read leaves the
    // device ready for the next without reopening it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(*device).Outcome, ScanPage::Result::Done);
}

// A backend setting that makes the read fail, and the start of the error text the user sees for
// it.
struct ErrorCase {
    const char* name;
    Options options;
    const char* error;
};

// Test names carry the case's name; so do messages.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ScannerErrors : public SaneFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScannerErrors, EndTheReadWithTheReason) {
    auto device = OpenTestScanner(GetParam().options);
    ASSERT_TRUE(device);
    const ScanPage page = Read(*device);
    EXPECT_EQ(page.Outcome, ScanPage::Result::Failed);
    EXPECT_TRUE(page.Image.isNull());
    // The check uses startsWith because the unsupported-format text goes on past the part given in
    // the case.
    EXPECT_TRUE(page.Error.startsWith(QString::fromUtf8(GetParam().error))) << page.Error.toStdString();
    // The device is usable again afterwards.
    QString error;
    // Default restores normal reads. Depth 8 is needed as well because the OneBitColour case would
    // otherwise fail again on its 1-bit colour frame.
    ASSERT_TRUE(device->SetValue("read-return-value", "Default", error)) << error.toStdString();
    ASSERT_TRUE(device->SetValue("depth", 8, error)) << error.toStdString();
    EXPECT_EQ(Read(*device).Outcome, ScanPage::Result::Done);
}

INSTANTIATE_TEST_SUITE_P(
    TestScanner, ScannerErrors,
    ::testing::Values(
        ErrorCase{"IoError", {{"read-return-value", "SANE_STATUS_IO_ERROR"}}, "Błąd komunikacji z urządzeniem."},
        ErrorCase{"Jammed", {{"read-return-value", "SANE_STATUS_JAMMED"}}, "Papier zaciął się w podajniku."},
        ErrorCase{"NoDocuments", {{"read-return-value", "SANE_STATUS_NO_DOCS"}}, "Brak dokumentów w podajniku."},
        ErrorCase{
            "CancelledByTheDevice", {{"read-return-value", "SANE_STATUS_CANCELLED"}}, "Operacja została przerwana."},
        ErrorCase{"EndBeforeAnyData", {{"read-return-value", "SANE_STATUS_EOF"}}, "Urządzenie przesłało pusty obraz."},
        ErrorCase{"OneBitColour",
                  {{"mode", "Color"}, {"depth", 1}},
                  "Urządzenie przesłało obraz w formacie, którego program nie obsługuje"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(ScannerDeviceTest, ACancelStopsTheReadBeforeTheNextBlock) {
    // Slow delivery: a block of data every 200 ms, many seconds for the page.
    auto device = OpenTestScanner({{"mode", "Color"},
                                   {"resolution", 100},
                                   {"test-picture", "Color pattern"},
                                   {"read-delay", true},
                                   {"read-delay-duration", 200000}});
    ASSERT_TRUE(device);
    std::atomic<bool> cancel{false};
    int blocksAfterCancel = 0;
    // The callback sets cancel on its first call. Any later call made while cancel is set counts
    // as a block delivered after the cancel, and that count must stay 0.
    const ScanPage page = device->ReadPage(cancel, [&](int) {
        if (cancel) ++blocksAfterCancel;
        cancel = true;
    });
    EXPECT_EQ(page.Outcome, ScanPage::Result::Cancelled);
    EXPECT_TRUE(page.Image.isNull());
    EXPECT_EQ(blocksAfterCancel, 0);
    // The device takes the next page at once.
    QString error;
    // With the delay off, the next page comes at once, which shows that the cancelled read left
    // the device usable.
    ASSERT_TRUE(device->SetValue("read-delay", false, error));
    EXPECT_EQ(Read(*device).Outcome, ScanPage::Result::Done);
}

}  // namespace
