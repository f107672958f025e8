#include "platform/parallel_stable_sort.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class ParallelStableSortTest : public ::testing::TestWithParam<int> {};

// Items with few distinct keys, so that the order among equal ones shows.
TEST_P(ParallelStableSortTest, OrdersAsTheStableSortDoes) {
    QRandomGenerator random(static_cast<quint32>(GetParam()));
    std::vector<int> items(static_cast<std::size_t>(GetParam()));
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(i);
    std::vector<int> keys(items.size());
    for (int& key : keys) key = random.bounded(50);
    const auto less = [&keys](int a, int b) { return keys[a] < keys[b]; };
    std::vector<int> expected = items;
    std::stable_sort(expected.begin(), expected.end(), less);
    ParallelStableSort(items, less);
    EXPECT_EQ(items, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ParallelStableSortTest, ::testing::Values(0, 1, 1000, 16385, 40000, 100003));

// A merge is cut into parts merged at once: for every count of items taken,
// the split tells how many came from the first stretch, as the whole merge
// (of two equal items, the first stretch's first) takes them. Items are
// (key, stretch) pairs compared by key alone, with many equal keys.
TEST(StableMergeSplitTest, TakesAsTheWholeMergeDoesWhereverItIsCut) {
    QRandomGenerator random(7);
    for (const auto& [sizeA, sizeB] : {std::pair{0, 5}, {5, 0}, {1, 1}, {7, 30}, {30, 7}, {64, 64}}) {
        std::vector<std::pair<int, int>> a(static_cast<std::size_t>(sizeA)), b(static_cast<std::size_t>(sizeB));
        for (auto& item : a) item = {random.bounded(4), 0};
        for (auto& item : b) item = {random.bounded(4), 1};
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        auto less = [](const std::pair<int, int>& x, const std::pair<int, int>& y) { return x.first < y.first; };
        std::vector<std::pair<int, int>> whole(a.size() + b.size());
        std::merge(a.begin(), a.end(), b.begin(), b.end(), whole.begin(), less);
        for (std::size_t taken = 0; taken <= whole.size(); ++taken) {
            const auto fromA = static_cast<std::size_t>(
                std::count_if(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(taken),
                              [](const std::pair<int, int>& item) { return item.second == 0; }));
            EXPECT_EQ(StableMergeSplit(a.begin(), a.size(), b.begin(), b.size(), taken, less), fromA)
                << sizeA << " + " << sizeB << ", " << taken << " taken";
        }
    }
}

}  // namespace
