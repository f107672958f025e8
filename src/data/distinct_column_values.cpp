#include "data/distinct_column_values.h"

#include <algorithm>

void DistinctColumnValues::Keep(Values& values, std::string_view bytes, const DatasetField& field) {
    if (values.find(bytes) != values.end()) return;
    // The bytes are copied before the value is read as text, which may
    // convert a blob in place.
    std::string kept(bytes);
    values.emplace(std::move(kept), field.AsString());
}

void DistinctColumnValues::Add(const DatasetField& field) {
    const DatasetField::StoredValue stored = field.Stored();
    switch (stored.type) {
        case DatasetField::StorageClass::Null:
            null_ = true;
            break;
        case DatasetField::StorageClass::Text:
            Keep(texts_, stored.bytes, field);
            break;
        case DatasetField::StorageClass::Blob:
            Keep(blobs_, stored.bytes, field);
            break;
        default:
            ordered_ = false;
    }
}

void DistinctColumnValues::Merge(const DistinctColumnValues& other) {
    null_ = null_ || other.null_;
    ordered_ = ordered_ && other.ordered_;
    for (const auto& [bytes, text] : other.texts_) texts_.emplace(bytes, text);
    for (const auto& [bytes, text] : other.blobs_) blobs_.emplace(bytes, text);
}

std::vector<QString> DistinctColumnValues::InSelectOrder() const {
    std::vector<QString> texts;
    texts.reserve(texts_.size() + blobs_.size() + 1);
    if (null_) texts.emplace_back();  // as AsString reads a NULL
    for (const Values* values : {&texts_, &blobs_}) {
        // By bytes as memcmp orders them, the shorter first on a common
        // start: std::string compares its chars as unsigned.
        std::vector<const Values::value_type*> sorted;
        sorted.reserve(values->size());
        for (const auto& entry : *values) sorted.push_back(&entry);
        std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        for (const auto* entry : sorted) texts.push_back(entry->second);
    }
    return texts;
}
