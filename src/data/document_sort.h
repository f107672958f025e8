#pragma once

#include "data/document.h"
#include "data/kept_sort_keys.h"

#include <cstdint>
#include <memory>
#include <vector>

// Byte strings that order the documents as the collation of their key texts
// (DocumentSortKeyText) under a sort key does, letter case ignored ("umowa"
// equals "Umowa"): one per document, all in one buffer (SortKeyBytes), so
// that a sort compares them with memcmp.
//
// Key texts made of a fixed-width prefix of digits (and the dashes of a date)
// and the Name (sort keys 1, 6, 7, 8) order as the prefix's characters, then
// the Name's collation: such a key is the prefix's bytes followed by the
// Name's collation key, kept between sorts in kept.names. Validity (sort key
// 5) orders by a few fixed bytes alone. Any other key text
// gets its own collation key, kept in kept.texts. Where a key is the kept key
// alone (sort key 1 and the key texts of kept.texts), the kept buffer is used
// as it stands.
struct KeptDocumentSortKeys {
    KeptSortKeys names;  // of each document's Name
    KeptSortKeys texts;  // of each document's key text under the last other sort key
    void Clear() {
        names.Clear();
        texts.Clear();
    }
};

class DocumentSortKeys {
public:
    DocumentSortKeys(const std::vector<_DA_Item>& documents, int sortKey, KeptDocumentSortKeys& kept);
    // With every key made for this sort alone.
    DocumentSortKeys(const std::vector<_DA_Item>& documents, int sortKey);

    int Count() const { return keys_->Count(); }

    // True when the key of document a orders before the key of document b.
    bool Less(int a, int b) const {
        const std::uint32_t startA = starts_[a], startB = starts_[b];
        return SortKeyLess(bytes_ + startA, starts_[a + 1] - startA, bytes_ + startB, starts_[b + 1] - startB);
    }

private:
    // False, leaving nothing made, when a document's key text is not a fixed
    // prefix and the Name (or, for sort key 5, the fixed bytes alone).
    bool MakeFromNameKeys(const std::vector<_DA_Item>& documents, int sortKey, KeptSortKeys& names);
    void MakeFromTexts(const std::vector<_DA_Item>& documents, int sortKey, KeptSortKeys& texts);

    void Use(std::shared_ptr<const SortKeyBytes> keys);

    // Kept keys are used as they are, shared with the kept ones.
    std::shared_ptr<const SortKeyBytes> keys_;
    const char* bytes_ = nullptr;  // keys_'s
    const std::uint32_t* starts_ = nullptr;
};

// The display order of the documents under a sort key and direction: indexes
// into documents. Ascending, documents with equal keys come in reverse load
// order (the later index first); descending is the exact reverse of
// ascending, so equal keys come in load order. A stable O(n log n) sort over
// the keys.
std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending,
                                     KeptDocumentSortKeys& kept);
std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending);
