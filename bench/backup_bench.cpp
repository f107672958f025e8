// Backup and restore of a generated archive (the 100 000-document database
// and 2 000 attachments, JPEG photos, PDF scans and text files, about 500 MB
// in all) beside the standard tools on the same files in the same run: the
// backup beside `zip -1 -r`, the restore beside `unzip` of the same ZIP.
// Each iteration runs the tool and then the program's engine, so both meet
// the same load; the counters give both times, sizes and their ratios.
// The fixture is generated under /tmp and deleted at the end.

#include "data/baza_dm.h"
#include "output/backup_contents.h"
#include "output/zip_extractor.h"
#include "output/zip_writer.h"
#include "support/archive_generator.h"
#include "support/benchmark_program.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Counts of photo, scan and text attachments written under DK_Files. Each kind reuses a handful of
// generated contents in turn, so only these counts set how many files the archive holds.
const int kPhotos = Sized(900, 9);
const int kScans = Sized(500, 5);
const int kTexts = Sized(600, 6);

// A photo-like picture: smooth colour fields under fine noise, as a camera
// gives, so its JPEG is as incompressible as a real one.
QByteArray photoJpeg(int width, int height, quint32 seed) {
    // Each pixel's red follows x, its green follows y and its blue comes from the seed, and all
    // three get the same noise from 0 to 15, masked to a byte. For example, width 800, x 400 and
    // noise 5 give red 400*255/800+5 = 132; seed 7 gives blue (280+noise)&0xff = 24+noise.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(random.bounded(16));
            line[x] =
                qRgb((x * 255 / width + noise) & 0xff, (y * 255 / height + noise) & 0xff, (seed * 40 + noise) & 0xff);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 into memory. The same bytes are later written to many files.
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A scanned document: pages holding a picture and a few lines of text.
QByteArray scanPdf(int pages, const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // At 150 dpi the rectangle and text positions below are in device pixels of that resolution.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(150);
    QPainter painter(&pdf);
    for (int page = 0; page < pages; ++page) {
        // A new page goes before every page but the first, so a document of n pages gets exactly n
        // pages.
        if (page > 0) pdf.newPage();
        painter.drawImage(QRect(0, 0, 1000, 1300), picture);
        for (int line = 0; line < 20; ++line)
            painter.drawText(20, 1350 + line * 20,
                             QStringLiteral("Strona %1, wiersz %2: zażółć gęślą jaźń").arg(page).arg(line));
    }
    // Ending the painter finishes the PDF, so the buffer holds the whole document before it is
    // returned.
    painter.end();
    return bytes;
}

QByteArray polishText(int size, int seed) {
    QByteArray text;
    // Whole numbered lines are appended until the size is reached, so the text can run past it by
    // up to one line. The seed and the line number make each file's text differ.
    for (int n = 0; text.size() < size; ++n)
        text += QStringLiteral("Pozycja %1/%2: faktura za energię, termin płatności, zażółć gęślą jaźń.\n")
                    .arg(seed)
                    .arg(n)
                    .toUtf8();
    return text;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed write is only reported on stderr; the fixture carries on with whatever was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::fprintf(stderr, "cannot write\n");
}

// Builds the data folder once: the generated database, the attachment files beside it, and the
// list of names that both the backup and the reference zip work from.
class Fixture {
public:
    Fixture() {
        data_ = dir_.path() + QStringLiteral("/dane/");
        files_ = data_ + QStringLiteral("DK_Files/");
        QDir().mkpath(files_);
        TBazaDM dm;
        database_ = CreateGeneratedArchive(data_, dm, ArchiveSize());
        // The query is closed before its connection, and both are closed before any benchmark
        // reads the database file.
        dm.ADOQuery.Close();
        dm.ADOConnection.Close();

        std::vector<QByteArray> photos;
        // Eight photos, from 800x600 up to 1500x1125 (n = 7 gives 800+700 by 600+525).
        for (quint32 n = 0; n < 8; ++n) photos.push_back(photoJpeg(800 + 100 * n, 600 + 75 * n, n));
        std::vector<QByteArray> scans;
        for (int n = 0; n < 6; ++n)
            scans.push_back(scanPdf(1 + n % 3, QImage::fromData(photos[n]).scaled(600 + 60 * n, 800)));
        for (int n = 0; n < kPhotos; ++n)
            writeFile(files_ + QStringLiteral("{%1-F0}.jpg").arg(n, 8, 10, QLatin1Char('0')),
                      photos[n % photos.size()]);
        for (int n = 0; n < kScans; ++n)
            writeFile(files_ + QStringLiteral("{%1-5C}.pdf").arg(n, 8, 10, QLatin1Char('0')), scans[n % scans.size()]);
        for (int n = 0; n < kTexts; ++n)
            writeFile(files_ + QStringLiteral("{%1-7E}.txt").arg(n, 8, 10, QLatin1Char('0')),
                      polishText(4000 + (n * 7919) % 60000, n));
        // Built after every attachment is written, so the list it is given from the folders
        // already holds them.
        contents_ = BackupContents(data_, files_, database_);
        qint64 photoBytes = 0;
        for (const QByteArray& photo : photos) photoBytes += photo.size();
        qint64 scanBytes = 0;
        for (const QByteArray& scan : scans) scanBytes += scan.size();
        // Integer averages over the 8 distinct photos and 6 distinct scans, not over the files
        // written.
        std::fprintf(stderr, "photos %lld bytes on average, scans %lld\n", photoBytes / 8, scanBytes / 6);

        qint64 total = 0;
        // Names in the contents are taken relative to the data folder, so they are joined to data_
        // before sizing.
        for (const QString& name : contents_.Names()) total += QFileInfo(data_ + name).size();
        std::fprintf(stderr, "fixture: %lld files, %lld bytes (database %lld bytes)\n",
                     static_cast<long long>(contents_.Names().size()), static_cast<long long>(total),
                     static_cast<long long>(QFileInfo(database_).size()));
    }

    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    const QString& Data() const { return data_; }
    const ArchiveContents& Contents() const { return contents_; }

private:
    // The directory and all of its contents are removed when the fixture is destroyed. Being a
    // function-local static, that happens at program exit.
    QTemporaryDir dir_{QStringLiteral("/tmp/dokarium-backup-bench-XXXXXX")};
    QString data_;
    QString files_;
    QString database_;
    ArchiveContents contents_;
};

Fixture& TheFixture() {
    // Built on the first call only; main makes that call before any benchmark runs.
    static Fixture fixture;
    return fixture;
}

// Seconds the tool takes, or a negative number when it fails.
double runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    // Running in the data folder lets the relative paths in the arguments, such as DK_Files,
    // resolve there.
    process.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // Waits with no time limit. A tool that fails to start or exits nonzero gives -1. The measured
    // time includes starting the process.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

template <typename Work>
double timed(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void setRatioCounters(benchmark::State& state, double tool, double engine, int iterations) {
    state.counters["tool_s"] = tool / iterations;
    state.counters["engine_s"] = engine / iterations;
    // Totals are divided by the iteration count for the means, and the ratio is engine over tool.
    // For example, tool 2.0 s and engine 3.0 s over two iterations give tool_s 1.0, engine_s 1.5
    // and time_ratio 1.5.
    state.counters["time_ratio"] = engine / tool;
}

void BM_BackupBesideZip(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    const QString reference = fixture.Path(QStringLiteral("zip.zip"));
    const QString ours = fixture.Path(QStringLiteral("kopia.zip"));
    double tool = 0;
    double engine = 0;
    for (auto _ : state) {
        // zip adds to an archive that already exists, so the old one is deleted to make each run a
        // fresh build.
        QFile::remove(reference);
        // -1 is the fastest compression, -r recurses into folders and -q keeps the tool quiet.
        const double zip = runTool(QStringLiteral("zip"),
                                   {QStringLiteral("-1"), QStringLiteral("-r"), QStringLiteral("-q"), reference,
                                    QStringLiteral("DK_Files"), QStringLiteral("bench.dkf")},
                                   fixture.Data());
        if (zip < 0) return state.SkipWithError("zip failed");
        const double backup = timed([&] {
            if (!WriteZipArchive(ours, fixture.Data(), fixture.Contents(), {}).Ok())
                state.SkipWithError("backup failed");
        });
        // Only the engine's time is the reported iteration time; zip's time goes into the counters
        // alone.
        state.SetIterationTime(backup);
        tool += zip;
        engine += backup;
    }
    const int iterations = static_cast<int>(state.iterations());
    setRatioCounters(state, tool, engine, iterations);
    // The sizes are those of the last iteration's two archives.
    state.counters["tool_bytes"] = static_cast<double>(QFileInfo(reference).size());
    state.counters["engine_bytes"] = static_cast<double>(QFileInfo(ours).size());
    state.counters["size_ratio"] =
        static_cast<double>(QFileInfo(ours).size()) / static_cast<double>(QFileInfo(reference).size());
}

void BM_RestoreBesideUnzip(benchmark::State& state) {
    Fixture& fixture = TheFixture();
    const QString zip = fixture.Path(QStringLiteral("kopia.zip"));
    // Reuses the archive left by the backup benchmark, and writes one only when it is absent, so
    // the restore also runs on its own.
    if (!QFileInfo::exists(zip) && !WriteZipArchive(zip, fixture.Data(), fixture.Contents(), {}).Ok())
        return state.SkipWithError("backup failed");
    const QString referenceTarget = fixture.Path(QStringLiteral("unzip"));
    const QString target = fixture.Path(QStringLiteral("Dokarium"));
    double tool = 0;
    double engine = 0;
    for (auto _ : state) {
        // Both targets are emptied each iteration so neither extraction lands on files from the
        // last run. The engine gets an existing empty folder; unzip creates its own with -d.
        QDir(referenceTarget).removeRecursively();
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        const double unzip =
            runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), referenceTarget},
                    fixture.Data());
        if (unzip < 0) return state.SkipWithError("unzip failed");
        const double restore = timed([&] {
            if (!ExtractZipArchive(zip, target, {}).Ok()) state.SkipWithError("restore failed");
        });
        state.SetIterationTime(restore);
        tool += unzip;
        engine += restore;
    }
    setRatioCounters(state, tool, engine, static_cast<int>(state.iterations()));
}

// Fixed iteration counts with manual time, so each iteration reports the engine's time only.
BENCHMARK(BM_BackupBesideZip)->Iterations(Repeats(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreBesideUnzip)->Iterations(Repeats(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    // A GUI application object, since drawing text into the PDF needs fonts.
    QApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    TheFixture();  // generated before any timing starts
    return program.Run();
}
