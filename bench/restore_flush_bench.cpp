// How a restore makes its attachments last before the database file is put
// in place: one syncfs(2) on the target's filesystem after all are written,
// beside an fsync(2) of each file as it is written (on as many threads as a
// restore uses) and of its folder, and beside writing them with no flush at
// all. Each iteration writes 2 000 small files (2 to 60 KiB, 60 MB in all)
// into a new folder under /tmp, the three ways in turn, from a clean disk;
// the counters give each way's time and the two flushes' cost over none.

#include "output/worker_threads.h"
#include "support/benchmark_program.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

const int kFiles = Sized(2000, 20);

enum class Flush { None, EachFile, WholeFilesystem };

std::vector<QByteArray> contents() {
    std::vector<QByteArray> files;
    QRandomGenerator random(11);
    for (int n = 0; n < kFiles; ++n) {
        QByteArray bytes(2048 + static_cast<int>(random.bounded(60 * 1024 - 2048)), Qt::Uninitialized);
        for (char& byte : bytes) byte = static_cast<char>(random.generate() & 0xff);
        files.push_back(bytes);
    }
    return files;
}

void syncFilesystemOf(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::close(fd);
}

// Writes the files into folder/DK_Files on the restore's threads as a
// restore does (a temporary name renamed when complete) and flushes them.
// Seconds taken.
double writeFiles(const QString& folder, const std::vector<QByteArray>& files, Flush flush) {
    const QByteArray target = QFile::encodeName(folder + QStringLiteral("/DK_Files"));
    ::mkdir(target.constData(), 0700);
    syncFilesystemOf(QFile::encodeName(folder));  // every way starts from a clean disk
    QElapsedTimer timer;
    timer.start();
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int n = next++; n < kFiles; n = next++) {
            const QByteArray path = target + "/{" + QByteArray::number(n) + "}.jpg";
            const QByteArray temporary = path + ".tmp";
            const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (::write(fd, files[n].constData(), static_cast<size_t>(files[n].size())) != files[n].size())
                std::abort();
            if (flush == Flush::EachFile) ::fsync(fd);
            ::close(fd);
            ::rename(temporary.constData(), path.constData());
        }
    };
    std::vector<std::thread> threads;
    for (int n = 1; n < WorkerThreadCount(); ++n) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (flush == Flush::EachFile) {
        const int fd = ::open(target.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    } else if (flush == Flush::WholeFilesystem) {
        syncFilesystemOf(target);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_RestoreFlush(benchmark::State& state) {
    const std::vector<QByteArray> files = contents();
    double none = 0;
    double each = 0;
    double whole = 0;
    for (auto _ : state) {
        QTemporaryDir a(QStringLiteral("/tmp/dokarium-flush-XXXXXX"));
        QTemporaryDir b(QStringLiteral("/tmp/dokarium-flush-XXXXXX"));
        QTemporaryDir c(QStringLiteral("/tmp/dokarium-flush-XXXXXX"));
        none += writeFiles(a.path(), files, Flush::None);
        each += writeFiles(b.path(), files, Flush::EachFile);
        const double syncfs = writeFiles(c.path(), files, Flush::WholeFilesystem);
        whole += syncfs;
        state.SetIterationTime(syncfs);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["none_ms"] = none / iterations * 1000;
    state.counters["fsync_each_ms"] = each / iterations * 1000;
    state.counters["syncfs_ms"] = whole / iterations * 1000;
    state.counters["fsync_each_over_none_ms"] = (each - none) / iterations * 1000;
    state.counters["syncfs_over_none_ms"] = (whole - none) / iterations * 1000;
}

BENCHMARK(BM_RestoreFlush)->Iterations(Repeats(5))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    QCoreApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    return program.Run();
}
