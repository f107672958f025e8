/*
 * Tests ScannerWorker, which lists, opens and scans on a thread of its own and answers through
 * signals such as DevicesListed, DeviceOpened, ScanProgress and ScanFinished. Answers collects one
 * signal's arguments on the test's thread. The fixture's Open and Scan helpers each call a worker
 * slot and wait for its answer, so a device is opened before Scan is called. The page cases
 * re-encode the written file with RotateImageToJpeg, and the failure, cancel and destruction cases
 * check that no file is left behind.
 */
#include "output/scanner_worker.h"

#include "output/image_conversion.h"
#include "output/image_file_reader.h"
#include "sane_fixture.h"

#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

constexpr int kWaitMs = 60000;  // only a safety net: each wait ends with its signal

// What the worker answers through one of its signals, received as a window
// receives it: queued to the test's thread, in order.
template <class... Arguments>
class Answers {
public:
    template <class Signal>
    Answers(ScannerWorker& worker, Signal signal) {
        // Receiver lives on the test's thread, so a signal emitted on the worker's thread is
        // queued and reaches the lambda only while the test runs its event loop. As the context
        // object, Receiver also removes the connection when Answers is destroyed.
        QObject::connect(&worker, signal, &Receiver,
                         [this](const Arguments&... arguments) { Received.emplace_back(arguments...); });
    }

    // Runs the event loop until an answer has come.
    bool Wait() {
        return QTest::qWaitFor([this] { return !Received.empty(); }, kWaitMs);
    }

    // One tuple per signal received, in arrival order. Tests read the first or the last one.
    std::vector<std::tuple<Arguments...>> Received;

private:
    // Declared after Received, so it is destroyed first and the connection is gone before the
    // vector it fills.
    QObject Receiver;
};

class ScannerWorkerTest : public SaneFixture {
protected:
    // Every worker test's scanner draws the colour pattern. The string value carries its own
    // quotes, while the numbers and booleans in other fixtures do not.
    std::map<QByteArray, QByteArray> ConfigSettings() const override { return {{"test-picture", "\"Color pattern\""}}; }

    // Opens test:0 through the worker and returns what it offers.
    ScanChoices Open(ScannerWorker& worker, const QByteArray& name = "test:0") {
        Answers<QByteArray, ScanChoices, QString> opened(worker, &ScannerWorker::DeviceOpened);
        worker.OpenDevice(name);
        // On a timeout the empty ScanChoices is returned, and the test fails on its later checks.
        if (!opened.Wait()) return {};
        // The third argument is the error text; an empty one means the device opened.
        EXPECT_EQ(std::get<2>(opened.Received.front()), "") << name.toStdString();
        return std::get<1>(opened.Received.front());
    }

    ScanOutcome Scan(ScannerWorker& worker, const ScanSettings& settings, const QString& path) {
        Answers<ScanOutcome> finished(worker, &ScannerWorker::ScanFinished);
        worker.Scan(settings, path);
        EXPECT_TRUE(finished.Wait());
        // If no answer came, a default ScanOutcome is returned; the EXPECT above has already
        // recorded the failure.
        return finished.Received.empty() ? ScanOutcome() : std::get<0>(finished.Received.front());
    }

    QString Path(const QString& name) const { return Folder.filePath(name); }
};

TEST_F(ScannerWorkerTest, ListsOpensAndAnswersOnItsOwnThread) {
    ScannerWorker worker;
    QThread* answeredOn = nullptr;
    // A direct connection runs the lambda on the emitting thread, so answeredOn records the
    // worker's thread, and that thread must differ from the test's.
    QObject::connect(
        &worker, &ScannerWorker::DevicesListed, &worker, [&answeredOn] { answeredOn = QThread::currentThread(); },
        Qt::DirectConnection);
    Answers<QList<ScanDeviceInfo>, QString> listed(worker, &ScannerWorker::DevicesListed);
    worker.ListDevices();
    ASSERT_TRUE(listed.Wait());
    const auto& [devices, error] = listed.Received.front();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].Name, "test:0");
    EXPECT_EQ(error, "");
    EXPECT_NE(answeredOn, QThread::currentThread());

    EXPECT_EQ(Open(worker).Mode, "Color");
}

TEST_F(ScannerWorkerTest, ADeviceThatIsGoneIsReportedWhenOpened) {
    ScannerWorker worker;
    Answers<QByteArray, ScanChoices, QString> opened(worker, &ScannerWorker::DeviceOpened);
    worker.OpenDevice("test:5");
    ASSERT_TRUE(opened.Wait());
    EXPECT_EQ(std::get<0>(opened.Received.front()), "test:5");
    EXPECT_FALSE(std::get<2>(opened.Received.front()).isEmpty());
    // Scan after a failed open still answers, with Failed, and writes no file.
    const ScanOutcome outcome = Scan(worker, {}, Path("raw.jpeg"));
    EXPECT_EQ(outcome.Outcome, ScanOutcome::Result::Failed);
    EXPECT_FALSE(QFile::exists(Path("raw.jpeg")));
}

// A mode to scan in, and whether the re-encoded JPEG should come out as 8-bit grayscale.
struct PageCase {
    const char* name;
    ScanSettings settings;
    bool grayJpeg;
};

// Test names carry the case's name; so do messages.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class ScannedPages : public ScannerWorkerTest, public ::testing::WithParamInterface<PageCase> {};

// The scanner's file, whatever its name says, becomes a JPEG of the page's
// size through the same re-encoding the scan window does.
TEST_P(ScannedPages, BecomeJpegsOfTheDevicesSize) {
    ScannerWorker worker;
    Open(worker);
    const QString raw = Path("{RAW}.jpeg");
    Answers<int> progress(worker, &ScannerWorker::ScanProgress);
    const ScanOutcome outcome = Scan(worker, GetParam().settings, raw);
    ASSERT_EQ(outcome.Outcome, ScanOutcome::Result::Done) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Size, QSize(157, 196));
    EXPECT_FALSE(progress.Received.empty());
    // ImageFileReader reads the size from the file's content. 157 x 196 is the page at the
    // device's own 50 dpi, which resolution 0 leaves in place.
    EXPECT_EQ(ImageFileReader(raw).size(), QSize(157, 196));

    const QString jpeg = Path("{JPEG}.jpeg");
    // With rotation 0, RotateImageToJpeg must return 1 for this page. Its output is then checked
    // by content to be a JPEG.
    ASSERT_EQ(RotateImageToJpeg(raw, 0, jpeg), 1);
    QImageReader reader(jpeg);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(157, 196));
    EXPECT_EQ(image.format() == QImage::Format_Grayscale8, GetParam().grayJpeg);
}

INSTANTIATE_TEST_SUITE_P(TestScanner, ScannedPages,
                         ::testing::Values(PageCase{"Colour", ScanSettings{"Color", 0, {}}, false},
                                           PageCase{"Gray", ScanSettings{"Gray", 0, {}}, true}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

class SixteenBitScanner : public ScannerWorkerTest {
protected:
    // Depth 16 makes every page in this fixture a 16-bit one, in colour and in gray, and
    // re-encoding must still turn each into a JPEG.
    std::map<QByteArray, QByteArray> ConfigSettings() const override {
        return {{"depth", "16"}, {"test-picture", "\"Color pattern\""}};
    }
};

TEST_F(SixteenBitScanner, ColourAndGrayPagesBecomeJpegsToo) {
    ScannerWorker worker;
    Open(worker);
    for (const QString& mode : {QStringLiteral("Color"), QStringLiteral("Gray")}) {
        const QString raw = Path(mode + ".raw.jpeg");
        const ScanOutcome outcome = Scan(worker, ScanSettings{mode, 0, {}}, raw);
        ASSERT_EQ(outcome.Outcome, ScanOutcome::Result::Done) << outcome.Error.toStdString();
        const QString jpeg = Path(mode + ".jpeg");
        ASSERT_EQ(RotateImageToJpeg(raw, 0, jpeg), 1);
        EXPECT_EQ(QImageReader(jpeg).format(), "jpeg");
        EXPECT_EQ(QImage(jpeg).size(), QSize(157, 196));
    }
}

class FailingScanner : public ScannerWorkerTest {
protected:
    std::map<QByteArray, QByteArray> ConfigSettings() const override {
        // Every read fails with an I/O error status from the backend.
        return {{"read-status-code", "\"SANE_STATUS_IO_ERROR\""}};
    }
};

TEST_F(FailingScanner, LeavesNoFileAndSaysWhy) {
    ScannerWorker worker;
    Open(worker);
    const QString raw = Path("raw.jpeg");
    const ScanOutcome outcome = Scan(worker, {}, raw);
    EXPECT_EQ(outcome.Outcome, ScanOutcome::Result::Failed);
    // The user sees the exact text for a communication error.
    EXPECT_EQ(outcome.Error, "Błąd komunikacji z urządzeniem.");
    EXPECT_FALSE(QFile::exists(raw));
}

class SlowScanner : public ScannerWorkerTest {
protected:
    // A block of data every 200 ms: many seconds for a page at 100 dpi.
    std::map<QByteArray, QByteArray> ConfigSettings() const override {
        return {{"read-delay", "true"}, {"read-delay-duration", "200000"}, {"test-picture", "\"Color pattern\""}};
    }
};

TEST_F(SlowScanner, ACancelFromTheWindowsThreadEndsTheReadWithoutAFile) {
    ScannerWorker worker;
    Open(worker);
    const QString raw = Path("raw.jpeg");
    Answers<int> progress(worker, &ScannerWorker::ScanProgress);
    Answers<ScanOutcome> finished(worker, &ScannerWorker::ScanFinished);
    worker.Scan(ScanSettings{"Color", 100, {}}, raw);
    // The cancel is sent only after the first progress, so it reaches a read that is known to be
    // under way.
    ASSERT_TRUE(progress.Wait());
    worker.CancelScan();
    ASSERT_TRUE(finished.Wait());
    EXPECT_EQ(std::get<0>(finished.Received.front()).Outcome, ScanOutcome::Result::Cancelled);
    // A last progress below 100 shows that the read stopped before the page was complete.
    EXPECT_LT(std::get<0>(progress.Received.back()), 100);
    EXPECT_FALSE(QFile::exists(raw));
}

TEST_F(SlowScanner, DestroyingTheWorkerDuringARead) {
    const QString raw = Path("raw.jpeg");
    {
        // The worker is destroyed while the slow read is still running. Its destruction must
        // return and leave no raw file.
        ScannerWorker worker;
        Open(worker);
        Answers<int> progress(worker, &ScannerWorker::ScanProgress);
        worker.Scan(ScanSettings{"Color", 100, {}}, raw);
        ASSERT_TRUE(progress.Wait());
    }
    EXPECT_FALSE(QFile::exists(raw));
}

}  // namespace
