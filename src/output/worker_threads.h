#pragma once

// How many threads the archive work runs on: the machine's cores, at most 8.
int WorkerThreadCount();
