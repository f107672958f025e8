// The image tools over large photos: the editor's strip and the dialog's
// thumbnail list, each beside a plain QImageReader decode of the same files at
// the size drawn, and the repaint of an unchanged preview beside a plain copy
// of a picture of its size.

#include "data/archive_model.h"
#include "data/doc_files.h"
#include "output/image_drawing.h"
#include "output/pixel_math.h"
#include "output/thumbnail_geometry.h"
#include "support/benchmark_program.h"
#include "windows/controls/paint_box.h"
#include "windows/form_image_tools.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const int kPhotoCount = Sized(50, 2);
const int kPhotoWidth = Sized(4000, 400);
const int kPhotoHeight = Sized(3000, 300);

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

// The size DrawImageInCell draws a whole photo as in a cell with the margin.
QSize DrawnSize(const PixelRect& cell, int margin) {
    const double innerWidth = cell.width() - 2 * margin;
    const double innerHeight = cell.height() - 2 * margin;
    const double sx = innerWidth / kPhotoWidth;
    const double sy = innerHeight / kPhotoHeight;
    const double scale = sy >= sx ? sx : sy;
    return QSize(TruncPixels(kPhotoWidth * scale), TruncPixels(kPhotoHeight * scale));
}

// The photos as the entries of a document's photo list in an attachment
// folder, as the image tools draw them.
P_DocFiles& PhotoList() {
    static P_DocFiles files = [] {
        P_DocFiles list;
        const QStringList& photos = Photos();
        gModelInstance.FilesFolder = QFileInfo(photos.first()).absolutePath() + QLatin1Char('/');
        gModel = &gModelInstance;
        for (const QString& path : photos) {
            P_DocFile file;
            file.StoredName = QFileInfo(path).fileName();
            list.Add(file);
        }
        return list;
    }();
    return files;
}

TFormImageTools& Tools() {
    static TFormImageTools form;
    return form;
}

// The document editor's strip: 150 high, cells with margin 10.
constexpr int kStripHeight = 150;

void DecodeAll(benchmark::State& state, QSize drawn) {
    const QStringList& photos = Photos();
    for (auto _ : state) {
        for (const QString& path : photos) {
            QImageReader reader(path);
            reader.setScaledSize(drawn);
            QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * photos.size());
    state.SetLabel(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height()).toStdString());
}

void BM_StripReferenceDecode(benchmark::State& state) {
    DecodeAll(state, DrawnSize(StripCell(0, kStripHeight), 10));
}

void BM_RenderStrip(benchmark::State& state) {
    QWidget control;
    for (auto _ : state) Tools().RenderStrip(&control, kStripHeight, PhotoList(), true);
    state.SetItemsProcessed(state.iterations() * PhotoList().Count());
}

void BM_ListReferenceDecode(benchmark::State& state) {
    DecodeAll(state, DrawnSize(ListCell(0, Tools().ScrollBox2->width() - 40), 5));
}

void BM_RenderThumbnailList(benchmark::State& state) {
    for (auto _ : state) Tools().RenderThumbnailList(PhotoList(), 30, 30, true);
    state.SetItemsProcessed(state.iterations() * PhotoList().Count());
}

// A preview repainted while its file stays the same, beside a paint box that
// only copies a picture of the same size.
constexpr QSize kPreviewSize(532, 399);

void BM_PreviewReferenceBlit(benchmark::State& state) {
    PaintBox box(QStringLiteral("reference"));
    box.resize(kPreviewSize);
    QImage picture(kPreviewSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QObject::connect(&box, &PaintBox::paint, [&] { box.Canvas()->drawImage(0, 0, picture); });
    QImage target(kPreviewSize, QImage::Format_RGB32);
    for (auto _ : state) box.render(&target);
}

void BM_DrawPreviewUnchanged(benchmark::State& state) {
    PaintBox box(QStringLiteral("preview"));
    box.resize(kPreviewSize);
    const QString path = PhotoList().Item(0)->FullPath();
    QObject::connect(&box, &PaintBox::paint, [&] { Tools().DrawPreview(&box, 10, path, kPreviewBackground, true); });
    QImage target(kPreviewSize, QImage::Format_RGB32);
    box.render(&target);  // the first two paints render and store the file name
    box.render(&target);
    for (auto _ : state) box.render(&target);
}

BENCHMARK(BM_StripReferenceDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReferenceDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderThumbnailList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewReferenceBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPreviewUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    QApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    PhotoList();  // the photos are written before any timing starts
    return program.Run();
}
