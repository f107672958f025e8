#include "data/document_sort.h"

#include "data/document_sort_key.h"
#include "platform/text_compare.h"

#include <algorithm>
#include <cstring>

DocumentSortKeys::DocumentSortKeys(const std::vector<_DA_Item>& documents, int sortKey) {
    const IgnoreCaseSortKeyWriter writer;
    starts_.reserve(documents.size() + 1);
    QString text;  // one buffer for every key text
    for (const _DA_Item& document : documents) {
        starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
        AppendDocumentSortKeyText(document, sortKey, text);
        if (bytes_.capacity() - bytes_.size() < 64 + 2 * static_cast<std::size_t>(text.size())) {
            // Room for the rest at the average key size so far, so the buffer
            // grows a few times at most.
            const std::size_t done = starts_.size();
            const std::size_t average = bytes_.size() / done + 64;
            bytes_.reserve(bytes_.size() + average * (documents.size() - done + 1));
        }
        writer.Append(text, bytes_);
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
