#pragma once

#include "data/document.h"

#include <cstdint>
#include <string>
#include <vector>

// The collation keys of the documents' key texts (DocumentSortKeyText) under
// a sort key, letter case ignored ("umowa" equals "Umowa"): one byte string
// per document, all in one buffer, so that a sort compares them with memcmp.
class DocumentSortKeys {
public:
    DocumentSortKeys(const std::vector<_DA_Item>& documents, int sortKey);

    int Count() const { return static_cast<int>(starts_.size()) - 1; }

    // True when the key of document a orders before the key of document b.
    bool Less(int a, int b) const;

private:
    std::string bytes_;
    std::vector<std::uint32_t> starts_;  // key i is bytes_[starts_[i] .. starts_[i + 1])
};

// The display order of the documents under a sort key and direction: indexes
// into documents. Ascending, documents with equal keys come in reverse load
// order (the later index first); descending is the exact reverse of
// ascending, so equal keys come in load order. A stable O(n log n) sort over
// the keys, made once per document.
std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending);
