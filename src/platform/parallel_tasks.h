#pragma once

#include <functional>

// How many threads work that splits well (loading, making sort keys) is
// spread over: the processors this process may run on, at most 8.
int ParallelTaskCount();

// The processors this process may run on.
int ProcessorCount();

// Runs task(0) .. task(count - 1) at once, task(0) on the calling thread and
// each other on a thread of its own, and returns when all have ended. An
// exception that leaves a task is rethrown here once all have ended (the
// first one by task number). Tasks must not touch what another task changes.
void RunInParallel(int count, const std::function<void(int task)>& task);
