#include "data/document_sort.h"

#include "data/document_sort_key.h"
#include "platform/text_compare.h"

#include <QCollatorSortKey>

#include <algorithm>

std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending) {
    const int count = static_cast<int>(documents.size());
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    for (const _DA_Item& document : documents) {
        keys.push_back(TextSortKeyIgnoreCase(DocumentSortKeyText(document, sortKey)));
    }
    // Start from reverse load order; the stable sort keeps it among equal keys.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = count - 1 - i;
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    if (!ascending) std::reverse(order.begin(), order.end());
    return order;
}
