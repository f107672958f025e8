// Large images, each beside a reference measured in the same run:
// - images to PDF of ten 48-megapixel photos (8064 x 6048) beside the scaled
//   copy each page is made from (MakeScaledJpeg) followed by img2pdf on the
//   JPEGs it produced;
// - the scan's one JPEG encoding of a raw A4 colour page at 600 dpi
//   (4960 x 7015, as the scanner's file holds it) beside cjpeg (package
//   libjpeg-turbo-progs) on the same file, at the same quality, run through
//   GNU time (package time) for its memory.
// Each reports its peak resident memory (the process's own for the program's
// work, the child's for cjpeg) beside the size of one decoded image.
#include "data/archive_model.h"
#include "data/doc_files.h"
#include "data/program_settings.h"
#include "output/image_conversion.h"
#include "output/image_pdf_export.h"
#include "output/pnm_file.h"
#include "support/benchmark_program.h"
#include "support/image_bench_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

namespace {

const int kPhotoCount = Sized(10, 1);
const int kPhotoWidth = Sized(8064, 806);
const int kPhotoHeight = Sized(6048, 605);
const QSize kA4At600 = Sized(QSize(4960, 7015), QSize(496, 702));
constexpr double kMegabyte = 1024.0 * 1024.0;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's peak resident memory is counted anew from here on.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The process's peak resident memory since the last reset, in bytes.
double PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

// A photo-like picture: smooth colour gradients with grain, so that the JPEG
// holds flat areas and detail as a camera's does.
QImage MakePhoto(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random.bounded(24u)) - 12;
            const int r = static_cast<int>(128 + 100 * std::sin(x * 0.0007)) + grain;
            const int g = static_cast<int>(128 + 100 * std::cos(y * 0.001)) + grain;
            const int b = static_cast<int>(128 + 80 * std::sin((x + y) * 0.0004)) + grain;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

// A scan-like page: off-white paper with grain and dark lines of "text".
QImage MakeScan(QSize size) {
    QImage image(size, QImage::Format_RGB888);
    QRandomGenerator random(3);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        const bool textLine = y > 600 && y < size.height() - 600 && (y / 60) % 2 == 0;
        for (int x = 0; x < size.width(); ++x) {
            int paper = 238 + static_cast<int>(random.bounded(12u));
            if (textLine && x > 500 && x < size.width() - 500 && (x / 90) % 5 != 4) paper = 40;
            line[x * 3] = uchar(paper);
            line[x * 3 + 1] = uchar(paper);
            line[x * 3 + 2] = uchar(paper - 6);
        }
    }
    return image;
}

struct Fixtures : ImageBenchFolder {
    P_DocFiles Photos;
    QString RawScan;

    Fixtures() {
        {
            const QImage photo = MakePhoto(kPhotoWidth, kPhotoHeight);
            for (int i = 0; i < kPhotoCount; ++i) {
                P_DocFile file;
                file.StoredName = QStringLiteral("photo-%1.jpg").arg(i);
                photo.save(Stored + file.StoredName, "JPEG", 92);
                Photos.Add(file);
            }
        }
        RawScan = Work + QStringLiteral("scan.pnm");
        WritePnmFile(MakeScan(kA4At600), RawScan);
    }
};

Fixtures& TheFixtures() {
    static Fixtures fixtures;
    return fixtures;
}

// Runs `work` once an iteration; its mean time in seconds, or 0 when it
// failed, the benchmark then skipped with `error`.
double MeanSeconds(benchmark::State& state, const std::function<bool()>& work, const char* error) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            state.SkipWithError(error);
            return 0;
        }
        total += Seconds(start);
    }
    return total / double(state.iterations());
}

double gPdfReferenceSeconds = 0;
double gScanReferenceSeconds = 0;

void ReportMemory(benchmark::State& state, double peak, double decoded) {
    state.counters["peak_MB"] = peak / kMegabyte;
    state.counters["decoded_MB"] = decoded / kMegabyte;
    state.counters["peak_per_decoded"] = peak / decoded;
}

void BM_PhotosReferenceScaledJpegAndImg2pdf(benchmark::State& state) {
    Fixtures& fixtures = TheFixtures();
    const QString pdf = fixtures.Work + QStringLiteral("reference.pdf");
    ResetPeakMemory();
    gPdfReferenceSeconds = MeanSeconds(
        state, [&] { return ScaledJpegsThroughImg2pdf(fixtures.Photos, fixtures.Work, pdf); },
        "MakeScaledJpeg or img2pdf failed (package img2pdf)");
    state.counters["bytes"] = double(QFileInfo(pdf).size());
    ReportMemory(state, PeakMemory(), double(kPhotoWidth) * kPhotoHeight * 4);
}

void BM_PhotosExportImagesToPdf(benchmark::State& state) {
    Fixtures& fixtures = TheFixtures();
    const QString pdf = fixtures.Work + QStringLiteral("export.pdf");
    ResetPeakMemory();
    const double seconds = MeanSeconds(
        state, [&] { return ExportImagesToPdf(fixtures.Photos, true, true, pdf).empty(); }, "an image was not placed");
    state.counters["bytes"] = double(QFileInfo(pdf).size());
    if (gPdfReferenceSeconds > 0) state.counters["time_ratio"] = seconds / gPdfReferenceSeconds;
    ReportMemory(state, PeakMemory(), double(kPhotoWidth) * kPhotoHeight * 4);
}

// Runs cjpeg on `pnm` into `jpeg`; false when it failed. `peak` receives its
// own peak resident memory in bytes, as GNU time (package time) reports it: a
// child started from this process would count this process's own peak.
bool RunCjpeg(const QString& pnm, const QString& jpeg, double& peak) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/time"),
                  {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("cjpeg"), QStringLiteral("-quality"),
                   QStringLiteral("75"), QStringLiteral("-outfile"), jpeg, pnm});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    const QList<QByteArray> lines = process.readAllStandardError().trimmed().split('\n');
    peak = lines.last().toDouble() * 1024;
    return true;
}

void BM_ScanReferenceCjpeg(benchmark::State& state) {
    Fixtures& fixtures = TheFixtures();
    const QString jpeg = fixtures.Work + QStringLiteral("cjpeg.jpg");
    double peak = 0;
    gScanReferenceSeconds = MeanSeconds(
        state, [&] { return RunCjpeg(fixtures.RawScan, jpeg, peak); },
        "cjpeg failed (packages libjpeg-turbo-progs, time)");
    state.counters["bytes"] = double(QFileInfo(jpeg).size());
    ReportMemory(state, peak, double(kA4At600.width()) * kA4At600.height() * 3);
}

void BM_ScanPageToJpeg(benchmark::State& state) {
    Fixtures& fixtures = TheFixtures();
    const QString jpeg = fixtures.Work + QStringLiteral("scan.jpeg");
    ResetPeakMemory();
    const double before = PeakMemory();
    const double seconds = MeanSeconds(
        state, [&] { return RotateImageToJpeg(fixtures.RawScan, 0, jpeg) == 1; }, "the scan's JPEG was not written");
    state.counters["bytes"] = double(QFileInfo(jpeg).size());
    if (gScanReferenceSeconds > 0) state.counters["time_ratio"] = seconds / gScanReferenceSeconds;
    // The work's own part: the peak beyond what the process held before it.
    state.counters["added_peak_MB"] = (PeakMemory() - before) / kMegabyte;
    ReportMemory(state, PeakMemory(), double(kA4At600.width()) * kA4At600.height() * 3);
}

// Each reference first, so that the program's work can report its ratio.
BENCHMARK(BM_ScanReferenceCjpeg)->Unit(benchmark::kMillisecond)->Iterations(Repeats(10));
BENCHMARK(BM_ScanPageToJpeg)->Unit(benchmark::kMillisecond)->Iterations(Repeats(10));
BENCHMARK(BM_PhotosReferenceScaledJpegAndImg2pdf)->Unit(benchmark::kSecond)->Iterations(Repeats(2));
BENCHMARK(BM_PhotosExportImagesToPdf)->Unit(benchmark::kSecond)->Iterations(Repeats(2));

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    QGuiApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    TheFixtures();  // made before anything is measured
    return program.Run();
}
