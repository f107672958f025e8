// Images to PDF: the export of 20 scans of 3000 x 4000 beside the same work
// done by standard tools in the same run: the scaled copy each page is made
// from (MakeScaledJpeg, which re-encodes every image with its white margin)
// followed by img2pdf on the JPEGs it produced. The export reports its time
// and file size as ratios to the reference's.
#include "data/archive_model.h"
#include "data/doc_files.h"
#include "data/program_settings.h"
#include "output/image_conversion.h"
#include "output/image_pdf_export.h"
#include "support/benchmark_program.h"
#include "support/image_bench_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const int kScanCount = Sized(20, 2);
const int kScanWidth = Sized(3000, 300);
const int kScanHeight = Sized(4000, 400);

// A scan-like page: off-white paper with grain and dark lines of "text".
QImage MakeScan(int seed) {
    QImage image(kScanWidth, kScanHeight, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < kScanHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kScanWidth; ++x) {
            const int paper = 238 + static_cast<int>(random.bounded(12u));
            line[x] = qRgb(paper, paper, paper - 6);
        }
    }
    QPainter painter(&image);
    for (int row = 300; row < kScanHeight - 300; row += 70) {
        int x = 250;
        while (x < kScanWidth - 300) {
            const int word = 40 + static_cast<int>(random.bounded(200u));
            painter.fillRect(x, row, word, 28, QColor(30, 30, 40));
            x += word + 25;
        }
    }
    return image;
}

struct Scans : ImageBenchFolder {
    P_DocFiles Files;

    Scans() {
        for (int i = 0; i < kScanCount; ++i) {
            P_DocFile file;
            file.StoredName = QStringLiteral("scan-%1.jpg").arg(i);
            MakeScan(i).save(Stored + file.StoredName, "JPEG", 90);
            Files.Add(file);
        }
    }
};

Scans& TheScans() {
    static Scans scans;
    return scans;
}

double gReferenceSeconds = 0;
qint64 gReferenceBytes = 0;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ReferenceScaledJpegAndImg2pdf(benchmark::State& state) {
    Scans& scans = TheScans();
    const QString pdf = scans.Work + QStringLiteral("reference.pdf");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!ScaledJpegsThroughImg2pdf(scans.Files, scans.Work, pdf)) {
            state.SkipWithError("MakeScaledJpeg or img2pdf failed (package img2pdf)");
            return;
        }
        total += Seconds(start);
    }
    gReferenceSeconds = total / double(state.iterations());
    gReferenceBytes = QFileInfo(pdf).size();
    state.counters["bytes"] = double(gReferenceBytes);
}

void BM_ExportImagesToPdf(benchmark::State& state) {
    Scans& scans = TheScans();
    const QString pdf = scans.Work + QStringLiteral("export.pdf");
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ExportImagesToPdf(scans.Files, true, true, pdf);
        total += Seconds(start);
    }
    const qint64 bytes = QFileInfo(pdf).size();
    state.counters["bytes"] = double(bytes);
    if (gReferenceSeconds > 0) {
        state.counters["time_ratio"] = total / double(state.iterations()) / gReferenceSeconds;
        state.counters["size_ratio"] = double(bytes) / double(gReferenceBytes);
    }
}

// The reference first, so that the export can report its ratios.
BENCHMARK(BM_ReferenceScaledJpegAndImg2pdf)->Unit(benchmark::kSecond)->Iterations(Repeats(3));
BENCHMARK(BM_ExportImagesToPdf)->Unit(benchmark::kSecond)->Iterations(Repeats(3));

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    QGuiApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    return program.Run();
}
