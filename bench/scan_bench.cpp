// Scanning an A4 colour page at 300 dpi (2550 x 3508) from SANE's virtual
// scanner through the program's scanner engine — open the device, set the
// page, read it and write the scanner's file, as the acquisition step does —
// beside `scanimage` reading the same device with the same options into a
// file, in the same run. The two alternate, pair by pair, so that a machine
// busy with other work slows both alike; the figures are the medians.
#include "output/sane_session.h"
#include "output/scan_to_file.h"
#include "output/scanner_device.h"
#include "support/benchmark_program.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

const QSize kA4At300(2550, 3508);
constexpr int kPairs = 15;

// SANE's virtual scanner alone, its page allowed up to 300 mm.
QTemporaryDir& Config() {
    static QTemporaryDir folder;
    return folder;
}

bool WriteConfig() {
    QFile dll(Config().filePath(QStringLiteral("dll.conf")));
    QFile test(Config().filePath(QStringLiteral("test.conf")));
    if (!dll.open(QIODevice::WriteOnly) || !test.open(QIODevice::WriteOnly)) return false;
    dll.write("test\n");
    test.write("geometry_max 300\ngeometry_quant 0\n");
    qputenv("SANE_CONFIG_DIR", Config().path().toLocal8Bit());
    return true;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The engine's way: what the acquisition step does for one page.
bool EngineScan(const QString& path) {
    QString error;
    auto device = ScannerDevice::Open("test:0", error);
    if (!device) return false;
    for (const auto& [name, value] : std::initializer_list<std::pair<QByteArray, QVariant>>{
             {"test-picture", "Color pattern"}, {"tl-x", 0.0}, {"tl-y", 0.0}, {"br-x", 215.91}, {"br-y", 297.011}})
        if (!device->SetValue(name, value, error)) return false;
    const std::atomic<bool> cancel{false};
    const ScanOutcome outcome = ScanPageToFile(*device, ScanSettings{"Color", 300, {}}, path, cancel, {});
    return outcome.Outcome == ScanOutcome::Result::Done && outcome.Size == kA4At300;
}

// scanimage's way, with the same options, into a PNM file.
bool ScanimageScan(const QString& path) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // "215.91" read with a point
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("scanimage"),
                  {"-d", "test:0", "--mode", "Color", "--resolution", "300", "--test-picture", "Color pattern", "-l",
                   "0", "-t", "0", "-x", "215.91", "-y", "297.011", "--format=pnm", "-o", path});
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void BM_ScanA4ColourBesideScanimage(benchmark::State& state) {
    QTemporaryDir work;
    const QString ours = work.filePath(QStringLiteral("engine.pnm"));
    const QString theirs = work.filePath(QStringLiteral("scanimage.pnm"));
    std::vector<double> engine, reference, ratios;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!ScanimageScan(theirs)) {
            state.SkipWithError("scanimage failed (package sane-utils)");
            return;
        }
        reference.push_back(Seconds(start));
        start = std::chrono::steady_clock::now();
        if (!EngineScan(ours)) {
            state.SkipWithError("the engine's scan failed");
            return;
        }
        engine.push_back(Seconds(start));
        state.SetIterationTime(engine.back());
        ratios.push_back(engine.back() / reference.back());
    }
    // Both read the same page.
    if (QImageReader(ours).size() != kA4At300 || QImageReader(theirs).size() != kA4At300) {
        state.SkipWithError("the two scans differ in size");
        return;
    }
    state.counters["engine_ms"] = Median(engine) * 1000;
    state.counters["scanimage_ms"] = Median(reference) * 1000;
    state.counters["time_ratio"] = Median(ratios);
    state.counters["MB_per_s"] = double(kA4At300.width()) * kA4At300.height() * 3 / Median(engine) / 1e6;
}

BENCHMARK(BM_ScanA4ColourBesideScanimage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Repeats(kPairs));

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    // Before the library starts: SANE reads where its configuration lies once.
    if (!WriteConfig()) return 1;
    QGuiApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    const int result = program.Run();
    SaneSession::ReleaseProgramSession();
    return result;
}
