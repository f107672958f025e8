#include "platform/parallel_stable_sort.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
