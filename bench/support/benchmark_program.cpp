#include "support/benchmark_program.h"

#include "platform/allocator_options.h"
#include "platform/ui.h"
#include "windows/program_paths.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The Ui of a benchmark: nobody is there to answer, so whatever the program
// asks is named and the program ends (exit status 3), where a real dialog
// would wait for ever.
class UnattendedUi : public Ui {
public:
    void ShowMessage(const QString& text) override { Stop("message", text); }
    int AskYesNoCancel(const QString& text, const QString&) override { Stop("question", text); }
    QString GetOpenFileName(const FileDialogOptions& options) override { Stop("file dialog", options.caption); }
    QStringList GetOpenFileNames(const FileDialogOptions& options) override { Stop("file dialog", options.caption); }
    QString GetSaveFileName(const FileDialogOptions& options) override { Stop("file dialog", options.caption); }
    QString GetExistingDirectory(const FileDialogOptions& options) override { Stop("folder dialog", options.caption); }
    int RunModal(QWidget* window) override { Stop("window", window ? window->objectName() : QString()); }
    QAction* PopupMenu(QMenu*, const QPoint&) override { Stop("menu", QString()); }

private:
    [[noreturn]] static void Stop(const char* kind, const QString& text) {
        std::fprintf(stderr, "benchmark: the program showed a %s nobody answers, so the benchmark ends: %s\n", kind,
                     qPrintable(text));
        std::fflush(stderr);
        std::_Exit(3);
    }
};

// The display reporter the flags ask for, noting whether any benchmark
// reported an error.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    bool ErrorOccurred() const { return errorOccurred_; }

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports)
            if (run.error_occurred) errorOccurred_ = true;
        display_->ReportRuns(reports);
    }
    void Finalize() override { display_->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_{benchmark::CreateDefaultDisplayReporter()};
    bool errorOccurred_ = false;
};

// Each iteration's run is at least this long only in a full run.
constexpr double kLeastMinSeconds = 1e-9;

}  // namespace

bool SmallRun() {
    static const bool small = qEnvironmentVariable("DOKARIUM_BENCH_SMALL") == QLatin1String("1");
    return small;
}

benchmark::IterationCount Repeats(benchmark::IterationCount full) {
    return SmallRun() ? 1 : full;
}

double MinSeconds(double full) {
    // The least time Google Benchmark takes: one iteration is already longer.
    return SmallRun() ? kLeastMinSeconds : full;
}

double WarmUpSeconds(double full) {
    return SmallRun() ? 0 : full;
}

BenchmarkProgram::BenchmarkProgram() {
    SetUpAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString home = Home.path() + QLatin1Char('/');
    for (const char* folder : {"Documents", ".config", ".cache", ".local/share"}) QDir().mkpath(home + folder);
    qputenv("HOME", QFile::encodeName(Home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + ".config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + ".cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + ".local/share"));
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home + "Documents"));
}

bool BenchmarkProgram::Start(int argc, char** argv) {
    // A small run: every benchmark without iterations of its own runs once.
    static char onceEach[] = "--benchmark_min_time=0";
    std::vector<char*> arguments(argv, argv + argc);
    if (SmallRun() && !arguments.empty()) arguments.insert(arguments.begin() + 1, onceEach);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return false;

    InitProgramPaths(QStringLiteral(DOKARIUM_BIN_DIR));
    SetUi(std::make_unique<UnattendedUi>());
    return true;
}

int BenchmarkProgram::Run() {
    ErrorNotingReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) std::fprintf(stderr, "benchmark: no benchmark ran\n");
    return ran > 0 && !reporter.ErrorOccurred() ? 0 : 1;
}
