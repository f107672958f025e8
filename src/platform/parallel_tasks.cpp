#include "platform/parallel_tasks.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

int ParallelTaskCount() {
    return std::min(ProcessorCount(), 8);
}

int ProcessorCount() {
    // Qt counts the processors of the process's affinity mask, so a program
    // started under taskset gets as many threads as it has processors.
    return std::max(QThread::idealThreadCount(), 1);
}

void RunInParallel(int count, const std::function<void(int task)>& task) {
    if (count <= 0) return;
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(count));
    const auto run = [&](int index) {
        try {
            task(index);
        } catch (...) {
            errors[static_cast<std::size_t>(index)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count - 1));
    int started = 1;
    try {
        for (; started < count; ++started) threads.emplace_back(run, started);
    } catch (const std::system_error&) {
        // No thread to be had: the tasks left run here, one after another.
    }
    run(0);
    for (int index = started; index < count; ++index) run(index);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}
