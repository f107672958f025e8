/*
 * Clamps the reported core count to 1 to 8, so an unknown count (0) still gives one thread.
 */
#include "output/worker_threads.h"

#include <algorithm>
#include <thread>

int WorkerThreadCount() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}
