#include "data/kept_sort_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool UnsignedBytesLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// Keys are compared eight bytes at a time, the last few on their own: every
// start of a 20-byte key, and each of those with one byte changed (to a
// higher and to a lower one, zero and high bytes included), against every
// other, orders as the bytes do, a key that is the start of another first.
TEST(SortKeyLessTest, OrdersAsUnsignedBytesWithAKeyBeforeTheKeysItStarts) {
    const std::string whole("\x41\x80\x00\x01\xff\x7f\x12\x34\x90\x90\x05\xfe\x00\x41\x42\x43\x80\x81\x01\x02", 20);
    std::vector<std::string> keys;
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const std::string start = whole.substr(0, size);
        keys.push_back(start);
        for (std::size_t changed = 0; changed < size; ++changed) {
            for (char other : {'\x00', '\xff'}) {
                if (start[changed] == other) continue;
                std::string key = start;
                key[changed] = other;
                keys.push_back(key);
            }
        }
    }
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            ASSERT_EQ(SortKeyLess(a.data(), a.size(), b.data(), b.size()), UnsignedBytesLess(a, b))
                << testing::PrintToString(a) << " < " << testing::PrintToString(b);
        }
    }
}

}  // namespace
