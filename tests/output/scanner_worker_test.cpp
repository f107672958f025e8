#include "output/scanner_worker.h"

#include "output/image_conversion.h"
#include "output/image_file_reader.h"
#include "sane_fixture.h"

#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 60000;  // only a safety net: each wait ends with its signal

class ScannerWorkerTest : public SaneFixture {
protected:
    std::map<QByteArray, QByteArray> ConfigSettings() const override { return {{"test-picture", "\"Color pattern\""}}; }

    // Opens test:0 through the worker and returns what it offers.
    ScanChoices Open(ScannerWorker& worker, const QByteArray& name = "test:0") {
        QSignalSpy opened(&worker, &ScannerWorker::DeviceOpened);
        worker.OpenDevice(name);
        EXPECT_TRUE(opened.wait(kWaitMs));
        if (opened.isEmpty()) return {};
        EXPECT_EQ(opened.front().at(2).toString(), "") << name.toStdString();
        return opened.front().at(1).value<ScanChoices>();
    }

    ScanOutcome Scan(ScannerWorker& worker, const ScanSettings& settings, const QString& path) {
        QSignalSpy finished(&worker, &ScannerWorker::ScanFinished);
        worker.Scan(settings, path);
        EXPECT_TRUE(finished.wait(kWaitMs));
        return finished.isEmpty() ? ScanOutcome() : finished.front().at(0).value<ScanOutcome>();
    }

    QString Path(const QString& name) const { return Folder.filePath(name); }
};

TEST_F(ScannerWorkerTest, ListsOpensAndAnswersOnItsOwnThread) {
    ScannerWorker worker;
    QThread* answeredOn = nullptr;
    QObject::connect(
        &worker, &ScannerWorker::DevicesListed, &worker, [&answeredOn] { answeredOn = QThread::currentThread(); },
        Qt::DirectConnection);
    QSignalSpy listed(&worker, &ScannerWorker::DevicesListed);
    worker.ListDevices();
    ASSERT_TRUE(listed.wait(kWaitMs));
    const auto devices = listed.front().at(0).value<QList<ScanDeviceInfo>>();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].Name, "test:0");
    EXPECT_EQ(listed.front().at(1).toString(), "");
    EXPECT_NE(answeredOn, QThread::currentThread());

    EXPECT_EQ(Open(worker).Mode, "Color");
}

TEST_F(ScannerWorkerTest, ADeviceThatIsGoneIsReportedWhenOpened) {
    ScannerWorker worker;
    QSignalSpy opened(&worker, &ScannerWorker::DeviceOpened);
    worker.OpenDevice("test:5");
    ASSERT_TRUE(opened.wait(kWaitMs));
    EXPECT_EQ(opened.front().at(0).toByteArray(), "test:5");
    EXPECT_FALSE(opened.front().at(2).toString().isEmpty());
    const ScanOutcome outcome = Scan(worker, {}, Path("raw.jpeg"));
    EXPECT_EQ(outcome.Outcome, ScanOutcome::Result::Failed);
    EXPECT_FALSE(QFile::exists(Path("raw.jpeg")));
}

struct PageCase {
    const char* name;
    ScanSettings settings;
    bool grayJpeg;
};

class ScannedPages : public ScannerWorkerTest, public ::testing::WithParamInterface<PageCase> {};

// The scanner's file, whatever its name says, becomes a JPEG of the page's
// size through the same re-encoding the scan window does.
TEST_P(ScannedPages, BecomeJpegsOfTheDevicesSize) {
    ScannerWorker worker;
    Open(worker);
    const QString raw = Path("{RAW}.jpeg");
    QSignalSpy progress(&worker, &ScannerWorker::ScanProgress);
    const ScanOutcome outcome = Scan(worker, GetParam().settings, raw);
    ASSERT_EQ(outcome.Outcome, ScanOutcome::Result::Done) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Size, QSize(157, 196));
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_EQ(ImageFileReader(raw).size(), QSize(157, 196));

    const QString jpeg = Path("{JPEG}.jpeg");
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
        return {{"read-status-code", "\"SANE_STATUS_IO_ERROR\""}};
    }
};

TEST_F(FailingScanner, LeavesNoFileAndSaysWhy) {
    ScannerWorker worker;
    Open(worker);
    const QString raw = Path("raw.jpeg");
    const ScanOutcome outcome = Scan(worker, {}, raw);
    EXPECT_EQ(outcome.Outcome, ScanOutcome::Result::Failed);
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
    QSignalSpy progress(&worker, &ScannerWorker::ScanProgress);
    QSignalSpy finished(&worker, &ScannerWorker::ScanFinished);
    worker.Scan(ScanSettings{"Color", 100, {}}, raw);
    ASSERT_TRUE(progress.wait(kWaitMs));
    worker.CancelScan();
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_EQ(finished.front().at(0).value<ScanOutcome>().Outcome, ScanOutcome::Result::Cancelled);
    EXPECT_LT(progress.back().at(0).toInt(), 100);
    EXPECT_FALSE(QFile::exists(raw));
}

TEST_F(SlowScanner, DestroyingTheWorkerDuringARead) {
    const QString raw = Path("raw.jpeg");
    {
        ScannerWorker worker;
        Open(worker);
        QSignalSpy progress(&worker, &ScannerWorker::ScanProgress);
        worker.Scan(ScanSettings{"Color", 100, {}}, raw);
        ASSERT_TRUE(progress.wait(kWaitMs));
    }
    EXPECT_FALSE(QFile::exists(raw));
}

}  // namespace
