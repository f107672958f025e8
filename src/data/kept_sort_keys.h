#pragma once

#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// A text to collate, given in parts so that it need not be joined to be
// compared: head, then a space when spaced, then tail. The parts are the
// caller's own strings, read where they stand.
struct SortKeyTextParts {
    const QString* head = nullptr;
    const QString* tail = nullptr;  // null for none
    bool spaced = false;
};

// True when key bytes a order before key bytes b: as unsigned bytes, a key
// that is the start of another first (as memcmp and then the sizes tell).
// Read eight bytes at a time, for keys that often start alike.
inline bool SortKeyLess(const char* a, std::size_t sizeA, const char* b, std::size_t sizeB) {
    static_assert(std::endian::native == std::endian::little);
    const auto word = [](const char* bytes) {
        std::uint64_t value;
        std::memcpy(&value, bytes, sizeof value);
        return __builtin_bswap64(value);  // the first byte the highest
    };
    const std::size_t size = std::min(sizeA, sizeB);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t x = word(a + i), y = word(b + i);
        if (x != y) return x < y;
    }
    if (i < size) {
        if (size >= 8) {  // the last eight bytes, the first of them found equal already
            const std::uint64_t x = word(a + size - 8), y = word(b + size - 8);
            if (x != y) return x < y;
        } else {
            for (; i < size; ++i)
                if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        }
    }
    return sizeA < sizeB;
}

// Collation keys of many texts in one buffer: key i is bytes[starts[i] ..
// starts[i + 1]). Never changed once made, so a sort may hold it while the
// keys it came from are updated.
struct SortKeyBytes {
    std::unique_ptr<char[]> bytes;
    std::vector<std::uint32_t> starts;  // Count() + 1 offsets

    int Count() const { return static_cast<int>(starts.size()) - 1; }
    const char* Data(int index) const { return bytes.get() + starts[index]; }
    std::size_t Size(int index) const { return starts[index + 1] - starts[index]; }
    std::string_view Key(int index) const { return {Data(index), Size(index)}; }
};

// Collation keys of texts (letter case ignored) kept between sorts: each key
// is kept with the exact text it was made from and made anew only when the
// text for its index no longer equals that one, so a changed, added or moved
// text never sorts by a stale key. All keys are dropped when the default
// locale changes.
class KeptSortKeys {
public:
    // Brings keys 0 .. count - 1 up to date with partsOf(0) .. partsOf(count - 1).
    // Many keys are made on several threads at once (platform/
    // parallel_tasks.h), so partsOf is called from them: it must only read,
    // and the strings it names must stay as they are until Update returns.
    void Update(int count, const std::function<SortKeyTextParts(int)>& partsOf);

    // The keys as of the last Update (null before the first).
    const std::shared_ptr<const SortKeyBytes>& Keys() const { return keys_; }

    void Clear();

private:
    // What a key was made from; each part shares the caller's characters, so
    // that a part still at the same address and of the same size is known to
    // be unchanged without reading it.
    struct Source {
        QString head;
        QString tail;
        bool spaced = false;
    };
    std::vector<Source> sources_;  // one per key of keys_
    std::shared_ptr<const SortKeyBytes> keys_;
    QString locale_;
};
