#pragma once

#include "platform/dataset_field.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The distinct values of one column among the rows read, told apart as
// SQLite's DISTINCT tells them apart under the BINARY collation (storage
// class and bytes), so that the values of several readings can be put in the
// order "select distinct C ... order by C" gives them.
class DistinctColumnValues {
public:
    // Adds the field's value on the current row.
    void Add(const DatasetField& field);

    // Adds the other's values.
    void Merge(const DistinctColumnValues& other);

    // False once a number was read: those order by value, which is not
    // kept (a column of text affinity holds none).
    bool Ordered() const { return ordered_; }

    // Every value once, each as DatasetField::AsString reads it, in the order
    // of the select over a database in UTF-8: NULL first, then the texts, then
    // the blobs, each by its bytes (a shorter one first on a common start).
    std::vector<QString> InSelectOrder() const;

private:
    struct Utf8Hash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    using Values = std::unordered_map<std::string, QString, Utf8Hash, std::equal_to<>>;
    static void Keep(Values& values, std::string_view bytes, const DatasetField& field);

    bool null_ = false;
    Values texts_, blobs_;
    bool ordered_ = true;
};
