#pragma once

#include "data/document.h"

#include <vector>

// The display order of the documents under a sort key (DocumentSortKeyText)
// and direction: indexes into documents. Keys compare by the locale's
// collation with letter case ignored ("umowa" equals "Umowa"). Ascending,
// documents with equal keys come in reverse load order (the later index
// first); descending is the exact reverse of ascending, so equal keys come in
// load order. A stable O(n log n) sort over collation keys made once per
// document.
std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending);
