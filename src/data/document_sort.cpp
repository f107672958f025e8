#include "data/document_sort.h"

#include "data/document_sort_key.h"
#include "platform/text_compare.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// Making a collation key costs far more than comparing two, so large lists
// make their keys on a few threads at once, each with its own collator over
// its own slice of the texts; nothing else is shared. Small lists stay on the
// calling thread.
constexpr std::size_t kTextsPerThread = 16384;
constexpr unsigned kMaxThreads = 4;

struct KeySlice {
    std::string bytes;
    std::vector<std::uint32_t> ends;  // end of each key within bytes
};

void MakeKeys(const IgnoreCaseSortKeyWriter& writer, const QString* texts, std::size_t count, KeySlice& slice) {
    slice.ends.reserve(count);
    slice.bytes.reserve(count * 48);
    for (std::size_t i = 0; i < count; ++i) {
        writer.Append(texts[i], slice.bytes);
        slice.ends.push_back(static_cast<std::uint32_t>(slice.bytes.size()));
    }
}

}  // namespace

DocumentSortKeys::DocumentSortKeys(const std::vector<_DA_Item>& documents, int sortKey) {
    // The key texts are made here, on the calling thread: they read the
    // archive model.
    std::vector<QString> texts(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i) AppendDocumentSortKeyText(documents[i], sortKey, texts[i]);

    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t sliceCount =
        std::clamp<std::size_t>(texts.size() / kTextsPerThread, 1, std::min(kMaxThreads, hardware));
    const std::size_t sliceSize = (texts.size() + sliceCount - 1) / std::max<std::size_t>(sliceCount, 1);
    std::vector<KeySlice> slices(sliceCount);
    std::vector<IgnoreCaseSortKeyWriter> writers;
    for (std::size_t s = 0; s < sliceCount; ++s) writers.emplace_back();
    {
        std::vector<std::jthread> helpers;
        for (std::size_t s = 0; s < sliceCount; ++s) {
            const std::size_t first = std::min(texts.size(), s * sliceSize);
            const std::size_t count = std::min(texts.size() - first, sliceSize);
            auto work = [&, s, first, count] { MakeKeys(writers[s], texts.data() + first, count, slices[s]); };
            if (s + 1 < sliceCount) {
                helpers.emplace_back(work);
            } else {
                work();  // the last slice on the calling thread
            }
        }
    }  // helpers joined

    std::size_t total = 0;
    for (const KeySlice& slice : slices) total += slice.bytes.size();
    bytes_.reserve(total);
    starts_.reserve(texts.size() + 1);
    for (const KeySlice& slice : slices) {
        const auto base = static_cast<std::uint32_t>(bytes_.size());
        std::uint32_t start = 0;
        for (const std::uint32_t end : slice.ends) {
            starts_.push_back(base + start);
            start = end;
        }
        bytes_ += slice.bytes;
    }
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

bool DocumentSortKeys::Less(int a, int b) const {
    const std::size_t lengthA = starts_[a + 1] - starts_[a];
    const std::size_t lengthB = starts_[b + 1] - starts_[b];
    const int order = std::memcmp(bytes_.data() + starts_[a], bytes_.data() + starts_[b], std::min(lengthA, lengthB));
    return order != 0 ? order < 0 : lengthA < lengthB;
}

std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending) {
    const DocumentSortKeys keys(documents, sortKey);
    const int count = keys.Count();
    // Start from reverse load order; the stable sort keeps it among equal keys.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = count - 1 - i;
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.Less(a, b); });
    if (!ascending) std::reverse(order.begin(), order.end());
    return order;
}
