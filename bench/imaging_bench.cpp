// Drawing thumbnails of large photos with DrawImageInCell, each figure beside
// a plain QImageReader decode of the same files at the size drawn.

#include "output/image_drawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kPhotoCount = 50;
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

// A photo-like picture: smooth colour gradients with a little grain, so that
// the JPEG holds both flat areas and detail.
QImage MakePhoto(int seed) {
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    const double phase = seed * 0.37;
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x) {
            const int grain = static_cast<int>(random.bounded(24u)) - 12;
            const int r = static_cast<int>(128 + 100 * std::sin(x * 0.002 + phase)) + grain;
            const int g = static_cast<int>(128 + 100 * std::cos(y * 0.003 + phase)) + grain;
            const int b = static_cast<int>(128 + 80 * std::sin((x + y) * 0.001)) + grain;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

// The photos, written once per run into a temporary folder.
const QStringList& Photos() {
    static QTemporaryDir dir;
    static const QStringList paths = [] {
        QStringList list;
        for (int i = 0; i < kPhotoCount; ++i) {
            const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(i));
            MakePhoto(i).save(path, "JPEG", 90);
            list << path;
        }
        return list;
    }();
    return paths;
}

struct CellKind {
    PixelRect cell;
    int margin;
    QSize drawn;  // what DrawImageInCell draws a 4000 x 3000 photo as in this cell
};

// The document editor's strip: 150-pixel cells, margin 10 -> 130 x 97.
const CellKind kStrip{{0, 0, 150, 150}, 10, {130, 97}};
// The dialog's thumbnail list: about 200 x 160, margin 5 -> 190 x 142.
const CellKind kList{{0, 0, 200, 160}, 5, {190, 142}};

void DrawAll(benchmark::State& state, const CellKind& kind) {
    const QStringList& photos = Photos();
    QImage canvas(kind.cell.width(), kind.cell.height(), QImage::Format_RGB32);
    for (auto _ : state) {
        for (const QString& path : photos) {
            QPainter painter(&canvas);
            benchmark::DoNotOptimize(DrawImageInCell(painter, kind.cell, kind.margin, path, kCellBackground, false));
        }
    }
    state.SetItemsProcessed(state.iterations() * photos.size());
}

void DecodeAll(benchmark::State& state, const CellKind& kind) {
    const QStringList& photos = Photos();
    for (auto _ : state) {
        for (const QString& path : photos) {
            QImageReader reader(path);
            reader.setScaledSize(kind.drawn);
            QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * photos.size());
}

void BM_StripDrawImageInCell(benchmark::State& state) {
    DrawAll(state, kStrip);
}
void BM_StripReferenceDecode(benchmark::State& state) {
    DecodeAll(state, kStrip);
}
void BM_ListDrawImageInCell(benchmark::State& state) {
    DrawAll(state, kList);
}
void BM_ListReferenceDecode(benchmark::State& state) {
    DecodeAll(state, kList);
}

BENCHMARK(BM_StripReferenceDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripDrawImageInCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReferenceDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDrawImageInCell)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Photos();  // written before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
