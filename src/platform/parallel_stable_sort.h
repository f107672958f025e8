#pragma once

#include "platform/parallel_tasks.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// std::stable_sort of the items by less, with the work spread over threads
// (ParallelTaskCount): stretches sorted at once, then merged pairwise in
// turn, each merge taking the earlier stretch's item of two equal ones, so
// the order is exactly the stable sort's. less is called from several
// threads at once: it must only read.
template <class Item, class Less>
void ParallelStableSort(std::vector<Item>& items, Less less) {
    // A stretch of at least this many items is worth a thread of its own.
    constexpr std::size_t kItemsPerTask = 8192;
    const std::size_t count = items.size();
    std::size_t tasks = std::min<std::size_t>(ParallelTaskCount(), count / kItemsPerTask);
    if (tasks < 2) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    // Stretch i is [bounds[i], bounds[i + 1]).
    std::vector<std::size_t> bounds;
    for (std::size_t task = 0; task <= tasks; ++task) bounds.push_back(count * task / tasks);
    RunInParallel(static_cast<int>(tasks), [&](int task) {
        std::stable_sort(items.begin() + bounds[task], items.begin() + bounds[task + 1], less);
    });
    std::vector<Item> merged(count);
    while (bounds.size() > 2) {
        const int merges = static_cast<int>((bounds.size() - 1) / 2);
        RunInParallel(merges, [&](int merge) {
            const std::size_t first = bounds[2 * merge], middle = bounds[2 * merge + 1], last = bounds[2 * merge + 2];
            std::merge(items.begin() + first, items.begin() + middle, items.begin() + middle, items.begin() + last,
                       merged.begin() + first, less);
        });
        // A stretch left without a partner stays as it is.
        if ((bounds.size() - 1) % 2 == 1)
            std::copy(items.begin() + bounds[bounds.size() - 2], items.end(),
                      merged.begin() + bounds[bounds.size() - 2]);
        items.swap(merged);
        std::vector<std::size_t> joined;
        for (std::size_t i = 0; i < bounds.size(); i += 2) joined.push_back(bounds[i]);
        if (joined.back() != count) joined.push_back(count);
        bounds.swap(joined);
    }
}
