#pragma once

#include "data/list_row_sink.h"
#include "platform/text_compare.h"
#include "platform/wildcard_match.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

// What NameById gives for an ID that no record has when the caller passes no
// default: the record was deleted from its dictionary.
inline const QString kDeletedEntryText = QStringLiteral("~wpis usuniety~");

// A dictionary's sort order (LessOsobaByName, LessObiektByName,
// LessKategoriaByName derive from it): records by the text Order::SortText
// gives, locale-aware with letter case significant (CompareText).
// Order()(a, b) is true when a sorts before b.
template <class Order>
struct TextOrder {
    template <class Record>
    bool operator()(const Record& a, const Record& b) const {
        return CompareText(Order::SortText(a), Order::SortText(b)) < 0;
    }
};

// The list behind each dictionary (persons, objects, categories): one vector
// of records held by value, in the order of adding until Sort. Indexes must
// lie in 0 .. Count() - 1; they are not checked. Pointers handed out stay
// valid until the list changes (add, delete, clear, sort).
//
// Record derives from P_Object; Less is the dictionary's sort order, a
// TextOrder.
template <class Record, class Less>
class DictionaryList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    Record* Item(int index) { return &items_[index]; }
    const Record* Item(int index) const { return &items_[index]; }

    void Add(Record record) {
        items_.push_back(std::move(record));
        indexValid_ = false;
    }
    void Clear() {
        items_.clear();
        indexValid_ = false;
    }

    // Removes the record only: its photo file and its database row are the
    // caller's. Returns true.
    bool Delete(int index) {
        items_.erase(items_.begin() + index);
        indexValid_ = false;
        return true;
    }

    // Removes the first record with the ID; false when none has it.
    bool DeleteById(const QString& id) {
        const int index = IndexOfId(id);
        if (index < 0) return false;
        return Delete(index);
    }

    // Display text of the first record with the ID (even when empty); when
    // none has it, the default text, or kDeletedEntryText when the default is
    // empty. An empty ID is looked up like any other.
    QString NameById(const QString& id, const QString& defaultText) const {
        const int index = IndexOfId(id);
        if (index >= 0) return items_[index].DisplayText();
        return defaultText.isEmpty() ? kDeletedEntryText : defaultText;
    }

    // Sorts the records in place by Less. Not stable: records with equal
    // texts end in no defined order. Each record's text becomes its collation
    // key once (a person's display text is put together anew at every call),
    // all keys in one buffer; the keys' byte order is Less's order.
    void Sort() {
        const SortKeyWriter writer(Qt::CaseSensitive);
        std::string keyBytes;
        std::vector<std::size_t> starts{0};
        starts.reserve(items_.size() + 1);
        for (const Record& record : items_) {
            writer.Append(Less::SortText(record), keyBytes);
            starts.push_back(keyBytes.size());
        }
        const std::string_view bytes = keyBytes;
        const auto key = [&bytes, &starts](std::size_t i) {
            return bytes.substr(starts[i], starts[i + 1] - starts[i]);
        };
        std::vector<std::size_t> order(items_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
        std::vector<Record> sorted;
        sorted.reserve(items_.size());
        for (const std::size_t index : order) sorted.push_back(std::move(items_[index]));
        items_.swap(sorted);
        indexValid_ = false;
    }

    // Builds the hash of the IDs now. Until the list changes, lookups by ID
    // (NameById, FindById) then change nothing, so several threads may look
    // up at once (the loader's threads name the persons and objects of the
    // documents they read).
    void PrepareLookups() const {
        if (indexValid_) return;
        index_.clear();
        index_.reserve(Count());
        // Backwards, so that of equal IDs the first record's index stays.
        for (int i = Count() - 1; i >= 0; --i) index_.insert(items_[i].Id, i);
        indexValid_ = true;
    }

protected:
    // Every lookup by ID goes through here (exact, case-sensitive, first
    // match). Building a document's display texts looks up every person and
    // object it names, so lookups go through a hash of the IDs, built on the
    // first lookup after the list changed. A caller may change a record's Id
    // through Item(); a hit is therefore checked against the record, and a
    // miss confirmed by a scan, which marks the hash stale when it finds the
    // ID after all.
    int IndexOfId(const QString& id) const {
        PrepareLookups();
        const auto found = index_.constFind(id);
        if (found != index_.constEnd() && items_[*found].Id == id) return *found;
        for (int i = 0; i < Count(); ++i) {
            if (items_[i].Id == id) {
                indexValid_ = false;
                return i;
            }
        }
        return -1;
    }

    Record* FindById(const QString& id) {
        const int index = IndexOfId(id);
        return index >= 0 ? &items_[index] : nullptr;
    }
    const Record* FindById(const QString& id) const {
        const int index = IndexOfId(id);
        return index >= 0 ? &items_[index] : nullptr;
    }

    // Appends one row per record whose filterText(record) matches the filter
    // as a wildcard pattern with "*" appended (so it matches from the start;
    // an empty filter shows every record), in list order. A row's sub-items
    // are its running number from 1 followed by rowTexts(record). The last
    // shown row whose record has idToSelect is then selected and shown.
    template <class FilterText, class RowTexts>
    void FillRows(ListRowSink& view, const QString& filter, const QString& idToSelect, FilterText filterText,
                  RowTexts rowTexts) {
        const QString pattern = filter.isEmpty() ? filter : filter + QLatin1Char('*');
        int shown = 0;
        int rowToSelect = -1;
        for (Record& record : items_) {
            if (!pattern.isEmpty() && !MatchesWildcard(filterText(record), pattern)) continue;
            QStringList subItems{QString::number(++shown)};
            subItems += rowTexts(record);
            const int row = view.AddRow(subItems, &record);
            if (record.Id == idToSelect) rowToSelect = row;
        }
        if (rowToSelect >= 0) view.SelectAndShowRow(rowToSelect);
    }

private:
    std::vector<Record> items_;
    mutable QHash<QString, int> index_;  // Id -> index of its first record
    mutable bool indexValid_ = false;
};
