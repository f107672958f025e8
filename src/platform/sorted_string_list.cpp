/*
 * SortedStringList keeps lines_ in case-insensitive order, finds text by binary search and caches
 * hits in known_ as text to index. Add inserts at the position the search returns, so the order
 * holds. Name lookup scans linearly over "name=value" lines.
 */
#include "platform/sorted_string_list.h"

#include "platform/text_compare.h"

bool SortedStringList::Find(const QString& text, int& index) const {
    const auto known = known_.constFind(text);
    if (known != known_.constEnd()) {
        index = *known;
        return true;
    }
    if (FindByCollation(text, index)) {
        // Only hits are cached; a miss is searched again each time.
        known_.insert(text, index);
        return true;
    }
    return false;
}

bool SortedStringList::FindByCollation(const QString& text, int& index) const {
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = CompareTextIgnoreCase(lines_[middle], text);
        if (order < 0) {
            low = middle + 1;
        } else if (order > 0) {
            high = middle - 1;
        } else {
            index = middle;
            return true;
        }
    }
    // low is where text would go to keep the order: for lines "a","c" and text "b", low ends at 1.
    index = low;
    return false;
}

int SortedStringList::Add(const QString& text) {
    int index = 0;
    if (!Find(text, index)) {
        lines_.insert(index, text);
        // Inserting shifts the indices of later lines, so every cached index may be stale.
        known_.clear();
        known_.insert(text, index);
    }
    return index;
}

int SortedStringList::IndexOf(const QString& text) const {
    int index = 0;
    return Find(text, index) ? index : -1;
}

int SortedStringList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        const int separator = lines_[i].indexOf(QLatin1Char('='));
        // The first line whose part before the first '=' matches wins; lines without '=' are
        // skipped.
        if (separator >= 0 && SameTextIgnoreCase(lines_[i].left(separator), name)) return i;
    }
    return -1;
}

QString SortedStringList::ValueFromIndex(int index) const {
    const int separator = lines_[index].indexOf(QLatin1Char('='));
    // A line without '=' gives an empty value.
    return separator >= 0 ? lines_[index].mid(separator + 1) : QString();
}
