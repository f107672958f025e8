#pragma once

#include "data/document.h"
#include "data/document_query.h"

#include <QByteArray>

#include <vector>

// How the document select is split by ID, so that its parts can be read on
// several threads at once. The split points change only how evenly the work
// is shared, never which rows are read: each row, an ID-less one included,
// falls in exactly one part. They come from the IDs of the last large load;
// before one, from the hexadecimal digits GUID texts begin with.
class DocumentIdSplit {
public:
    // count parts by ID, highest IDs first (each part's rows come by ID
    // descending, so the parts in turn give the order of the whole select);
    // the last one also holds the rows without an ID. One part is the whole
    // select.
    std::vector<DocumentIdRange> Parts(int count) const;

    // Takes the split points from the IDs of a load (in the select's order)
    // when it has enough documents to tell.
    void Learn(const std::vector<_DA_Item>& documents);

    // Back to the points of GUID texts (another archive).
    void Clear() { points_.clear(); }

private:
    // kPoints - 1 IDs, as UTF-8 (SQLite's binary order) and descending, each
    // at a kPoints-th more of the documents than the one before.
    static constexpr int kPoints = 64;
    std::vector<QByteArray> points_;
};
