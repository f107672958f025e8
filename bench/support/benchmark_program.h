#pragma once

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The frame of every benchmark program. main() goes:
//
//   BenchmarkProgram program;                    // first of all
//   QApplication app(argc, argv);                // its kind of application
//   if (!program.Start(argc, argv)) return 1;    // flags, folders, Ui
//   ...fixtures, made before anything is timed...
//   return program.Run();
//
// - The allocator is set up (SetUpAllocator) and Qt draws offscreen.
// - A home of its own: HOME and the XDG folders point into a temporary
//   folder for the run, and the program's folders (InitProgramPaths) lie
//   there, so the settings, documents and temporary files the program
//   writes never land in the user's own.
// - No message waits: nobody answers a benchmark's messages and dialogs, so
//   one that comes up means the benchmark went wrong. The Ui service names
//   it on stderr and ends the program at once with exit status 3.
// - Run() gives 0 only when benchmarks ran and none reported an error
//   (SkipWithError), so that a broken benchmark fails the run that started
//   it.
//
// A full run measures. With DOKARIUM_BENCH_SMALL=1 in the environment (the
// test run runs every benchmark that way) each benchmark runs once at its
// smallest size: a check that it still runs to its end, not a measurement.
class BenchmarkProgram {
public:
    BenchmarkProgram();
    BenchmarkProgram(const BenchmarkProgram&) = delete;
    BenchmarkProgram& operator=(const BenchmarkProgram&) = delete;

    // Reads Google Benchmark's flags (false for one it does not know), then
    // makes the program's folders and installs the Ui. After the Qt
    // application is made.
    bool Start(int argc, char** argv);
    int Run();

private:
    QTemporaryDir Home;
};

// True in a small run (DOKARIUM_BENCH_SMALL=1).
bool SmallRun();

// A full run's size, or the smallest in a small run.
template <class Size>
Size Sized(Size full, Size smallest) {
    return SmallRun() ? smallest : full;
}

// For registering benchmarks: a full run's iterations, minimum time or
// warm-up time; in a small run one iteration and no warm-up.
benchmark::IterationCount Repeats(benchmark::IterationCount full);
double MinSeconds(double full);
double WarmUpSeconds(double full);
