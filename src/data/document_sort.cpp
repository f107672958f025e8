#include "data/document_sort.h"

#include "data/archive_model.h"
#include "data/document_sort_key.h"
#include "platform/dates.h"
#include "platform/parallel_stable_sort.h"
#include "platform/parallel_tasks.h"
#include "platform/text_compare.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "yyyy-MM-dd" in ASCII digits.
bool IsIsoDateText(const QString& text) {
    if (text.size() != 10) return false;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7 ? text[i] != QLatin1Char('-') : !IsAsciiDigit(text[i])) return false;
    }
    return true;
}

// Sort key 5 has no Name: "-" (no validity) sorts before the digits of
// "yyyy-MM-dd" (valid until), these before "ZZ" (valid without end) and that
// before "ZZZ" (any other type).
bool AppendValidityPrefix(const _DA_Item& item, std::string& out) {
    switch (item.ValidityType) {
        case 0:
            out += '0';
            return true;
        case 1:
            out += '2';
            return true;
        case 2: {
            const QDate date = DaysToDate(item.ValidityDate);
            if (!date.isValid() || date.year() < 1000 || date.year() > 9999) return false;
            char digits[16];
            std::snprintf(digits, sizeof digits, "1%04d%02d%02d", date.year(), date.month(), date.day());
            out += digits;
            return true;
        }
        default:
            out += '3';
            return true;
    }
}

// Appends the bytes that order the part of the document's key text before
// its Name (the whole key text for sort key 5): digits and dashes of one width (so they order as their characters
// do in the collation), and for sort key 8 first a byte that puts documents
// without an insert date (key text " " + Name; a space sorts before digits)
// before the others. False when the key text has no such form.
bool AppendFixedPrefix(const _DA_Item& item, int sortKey, std::string& out) {
    switch (sortKey) {
        case 2:
        case 3:
        case 4:
            return false;
        case 5:
            return AppendValidityPrefix(item, out);
        case 6:
        case 7: {
            const int number = (sortKey == 6 ? item.Files.Count() : item.Photos.Count()) + 100000;
            if (number < 100000 || number > 999999) return false;
            out += std::to_string(number);
            return true;
        }
        case 8:
            if (item.InsertDate.isEmpty()) {
                out += '0';
                return true;
            }
            if (!IsIsoDateText(item.InsertDate)) return false;
            out += '1';
            out += item.InsertDate.toLatin1().toStdString();
            return true;
        default:  // 1 and unknown keys: the Name alone
            return true;
    }
}

// The category text of each document (the prefix of sort key 2), looked up
// once per distinct pair of category IDs. Documents share their ID texts
// (SharedTexts), so the pairs are told apart by where the texts lie: while
// the documents stand unchanged, one address and length is one text (equal
// IDs held apart only cost another lookup). Many documents are gone through
// on several threads, each numbering the pairs it meets; the names are then
// looked up on the calling thread (dictionary lookups are not made for
// several threads at once), once per ID, and joined per pair on the threads.
class CategoryPrefixes {
public:
    CategoryPrefixes() = default;
    explicit CategoryPrefixes(const std::vector<_DA_Item>& documents) {
        const int count = static_cast<int>(documents.size());
        indexes_.resize(documents.size());
        // A thread takes at least this many documents.
        constexpr int kDocumentsPerTask = 8192;
        const int tasks = std::clamp(count / kDocumentsPerTask, 1, ParallelTaskCount());
        const auto begin = [count, tasks](int task) {
            return static_cast<int>(static_cast<qint64>(count) * task / tasks);
        };
        // Of each task: each pair met and its first document, by the task's number.
        std::vector<std::vector<std::pair<Pair, int>>> met(static_cast<std::size_t>(tasks));
        RunInParallel(tasks, [&](int task) {
            QHash<Pair, int> known;
            std::vector<std::pair<Pair, int>>& own = met[static_cast<std::size_t>(task)];
            const int end = begin(task + 1);
            for (int i = begin(task); i < end; ++i) {
                // Documents lie far apart: later ones are asked for early.
                if (i + kAhead < end) {
                    __builtin_prefetch(&documents[i + kAhead].Category1);
                    __builtin_prefetch(&documents[i + kAhead].Category2);
                }
                const Pair ids = PairOf(documents[i]);
                auto found = known.constFind(ids);
                if (found == known.constEnd()) {
                    found = known.insert(ids, static_cast<int>(own.size()));
                    own.emplace_back(ids, i);
                }
                indexes_[i] = *found;
            }
        });
        // The names are looked up here, once per ID; the pairs get the list's
        // numbers.
        QHash<TextPlace, QString> firstNames, secondNames;
        const auto name = [&documents](QHash<TextPlace, QString>& names, const TextPlace& id, int document, int kind) {
            auto found = names.constFind(id);
            if (found == names.constEnd()) found = names.insert(id, documents[document].CategoryText(kind));
            return *found;
        };
        QHash<Pair, int> known;
        std::vector<std::pair<QString, QString>> namesOfPair;                    // by the list's number
        std::vector<std::vector<int>> numbers(static_cast<std::size_t>(tasks));  // the list's, by a task's
        for (int task = 0; task < tasks; ++task) {
            for (const auto& [ids, first] : met[static_cast<std::size_t>(task)]) {
                auto found = known.constFind(ids);
                if (found == known.constEnd()) {
                    found = known.insert(ids, static_cast<int>(namesOfPair.size()));
                    namesOfPair.emplace_back(name(firstNames, ids.first, first, 1),
                                             name(secondNames, ids.second, first, 2));
                }
                numbers[static_cast<std::size_t>(task)].push_back(*found);
            }
        }
        // Each task joins a share of the pairs' names and gives its documents
        // the list's numbers (the first task's are those already).
        const auto pairs = static_cast<qint64>(namesOfPair.size());
        texts_.resize(namesOfPair.size());
        RunInParallel(tasks, [&](int task) {
            for (auto k = static_cast<std::size_t>(pairs * task / tasks),
                      end = static_cast<std::size_t>(pairs * (task + 1) / tasks);
                 k < end; ++k)
                texts_[k] = _DA_Item::JoinCategoryTexts(namesOfPair[k].first, namesOfPair[k].second);
            if (task == 0) return;
            const std::vector<int>& own = numbers[static_cast<std::size_t>(task)];
            for (int i = begin(task), end = begin(task + 1); i < end; ++i) indexes_[i] = own[indexes_[i]];
        });
    }

    const QString& Of(int document) const { return texts_[static_cast<std::size_t>(indexes_[document])]; }

private:
    static constexpr int kAhead = 16;
    using TextPlace = std::pair<const QChar*, qsizetype>;
    using Pair = std::pair<TextPlace, TextPlace>;
    static Pair PairOf(const _DA_Item& document) {
        return {{document.Category1.constData(), document.Category1.size()},
                {document.Category2.constData(), document.Category2.size()}};
    }

    std::vector<QString> texts_;
    std::vector<int> indexes_;
};

}  // namespace

DocumentSortKeys::DocumentSortKeys(const std::vector<_DA_Item>& documents, int sortKey, KeptDocumentSortKeys& kept) {
    if (!MakeFromNameKeys(documents, sortKey, kept.names)) MakeFromTexts(documents, sortKey, kept.texts);
}

DocumentSortKeys::DocumentSortKeys(const std::vector<_DA_Item>& documents, int sortKey) {
    KeptDocumentSortKeys kept;
    *this = DocumentSortKeys(documents, sortKey, kept);
}

void DocumentSortKeys::Use(std::shared_ptr<const SortKeyBytes> keys) {
    keys_ = std::move(keys);
    bytes_ = keys_->bytes.get();
    starts_ = keys_->starts.data();
}

bool DocumentSortKeys::MakeFromNameKeys(const std::vector<_DA_Item>& documents, int sortKey, KeptSortKeys& names) {
    const int count = static_cast<int>(documents.size());
    std::string prefixes;
    std::vector<std::uint32_t> prefixEnds;
    prefixEnds.reserve(documents.size());
    for (const _DA_Item& document : documents) {
        if (!AppendFixedPrefix(document, sortKey, prefixes)) return false;
        prefixEnds.push_back(static_cast<std::uint32_t>(prefixes.size()));
    }
    const bool withName = sortKey != 5;
    if (withName) {
        names.Update(count, [&documents](int i) { return SortKeyTextParts{&documents[i].Name}; });
        if (prefixes.empty()) {  // the Name alone
            Use(names.Keys());
            return true;
        }
    }
    const SortKeyBytes* nameKeys = withName ? names.Keys().get() : nullptr;
    auto keys = std::make_shared<SortKeyBytes>();
    std::size_t size = prefixes.size();
    for (int i = 0; nameKeys && i < count; ++i) size += nameKeys->Size(i);
    keys->bytes = std::make_unique_for_overwrite<char[]>(size);
    keys->starts.reserve(documents.size() + 1);
    char* out = keys->bytes.get();
    std::uint32_t prefixStart = 0;
    std::uint32_t start = 0;
    for (int i = 0; i < count; ++i) {
        keys->starts.push_back(start);
        const std::size_t prefixSize = prefixEnds[i] - prefixStart;
        std::memcpy(out + start, prefixes.data() + prefixStart, prefixSize);
        start += static_cast<std::uint32_t>(prefixSize);
        if (nameKeys) {
            std::memcpy(out + start, nameKeys->Data(i), nameKeys->Size(i));
            start += static_cast<std::uint32_t>(nameKeys->Size(i));
        }
        prefixStart = prefixEnds[i];
    }
    keys->starts.push_back(start);
    Use(std::move(keys));
    return true;
}

void DocumentSortKeys::MakeFromTexts(const std::vector<_DA_Item>& documents, int sortKey, KeptSortKeys& texts) {
    const int count = static_cast<int>(documents.size());
    const CategoryPrefixes categories = sortKey == 2 ? CategoryPrefixes(documents) : CategoryPrefixes();
    // Key texts that are not a text the document holds and its Name (sort
    // keys 5 to 7 with values outside the fixed forms) are made beforehand.
    std::vector<QString> wholeTexts;
    const bool prefixAndName = (sortKey >= 2 && sortKey <= 4) || sortKey == 8;
    if (!prefixAndName) {
        wholeTexts.reserve(documents.size());
        for (const _DA_Item& document : documents) wholeTexts.push_back(DocumentSortKeyText(document, sortKey));
    }
    texts.Update(count, [&documents, &categories, &wholeTexts, sortKey](int i) {
        const _DA_Item& document = documents[i];
        switch (sortKey) {
            case 2:
                return SortKeyTextParts{&categories.Of(i), &document.Name, true};
            case 3:
                return SortKeyTextParts{&document.PersonsText, &document.Name, true};
            case 4:
                return SortKeyTextParts{&document.ObjectsText, &document.Name, true};
            case 8:
                return SortKeyTextParts{&document.InsertDate, &document.Name, true};
            default:
                return SortKeyTextParts{&wholeTexts[static_cast<std::size_t>(i)]};
        }
    });
    Use(texts.Keys());
}

std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending,
                                     KeptDocumentSortKeys& kept) {
    const DocumentSortKeys keys(documents, sortKey, kept);
    const int count = keys.Count();
    // Start from reverse load order; the stable sort keeps it among equal keys.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = count - 1 - i;
    ParallelStableSort(order, [&keys](int a, int b) { return keys.Less(a, b); });
    if (!ascending) std::reverse(order.begin(), order.end());
    return order;
}

std::vector<int> SortedDocumentOrder(const std::vector<_DA_Item>& documents, int sortKey, bool ascending) {
    KeptDocumentSortKeys kept;
    return SortedDocumentOrder(documents, sortKey, ascending, kept);
}
