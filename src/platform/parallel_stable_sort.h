#pragma once

#include "platform/parallel_tasks.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// How many of the first `taken` items of the merge of sorted a and b (of
// two equal items, a's first, as std::merge takes them) come from a.
template <class Iterator, class Less>
std::size_t StableMergeSplit(Iterator a, std::size_t sizeA, Iterator b, std::size_t sizeB, std::size_t taken,
                             Less& less) {
    // The answer is the least count c for which b's last item taken (if
    // any) comes before a's first item left (if any).
    std::size_t low = taken > sizeB ? taken - sizeB : 0;
    std::size_t high = std::min(taken, sizeA);
    while (low < high) {
        const std::size_t count = low + (high - low) / 2;
        if (less(b[taken - count - 1], a[count]))
            high = count;
        else
            low = count + 1;
    }
    return low;
}

// std::stable_sort of the items by less, with the work spread over threads
// (ParallelTaskCount): stretches sorted at once, then merged pairwise in
// turn, each merge taking the earlier stretch's item of two equal ones, so
// the order is exactly the stable sort's. When fewer merges than threads
// are left, each merge is cut into parts merged at once (where each part
// starts in both stretches is found by binary search). less is called from
// several threads at once: it must only read.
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
        const int parts = std::max(1, static_cast<int>(tasks) / merges);
        RunInParallel(merges * parts, [&](int task) {
            const int merge = task / parts, part = task % parts;
            const std::size_t first = bounds[2 * merge], middle = bounds[2 * merge + 1], last = bounds[2 * merge + 2];
            const auto a = items.begin() + first, b = items.begin() + middle;
            const std::size_t sizeA = middle - first, sizeB = last - middle;
            const std::size_t start = (sizeA + sizeB) * part / parts, end = (sizeA + sizeB) * (part + 1) / parts;
            const std::size_t startA = StableMergeSplit(a, sizeA, b, sizeB, start, less);
            const std::size_t endA = StableMergeSplit(a, sizeA, b, sizeB, end, less);
            std::merge(a + startA, a + endA, b + (start - startA), b + (end - endA), merged.begin() + first + start,
                       less);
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
