#include "data/kept_sort_keys.h"

#include "platform/text_compare.h"

#include <QLocale>

QString SortKeyText::Joined() const {
    if (!spaced) return tail.isEmpty() ? head : head + tail;
    return head + QLatin1Char(' ') + tail;
}

void KeptSortKeys::Update(int count, const std::function<SortKeyText(int)>& textOf,
                          const IgnoreCaseSortKeyWriter& writer) {
    const QString locale = QLocale().name();
    if (locale != locale_) {
        entries_.clear();
        locale_ = locale;
    }
    entries_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Entry& entry = entries_[static_cast<std::size_t>(i)];
        SortKeyText text = textOf(i);
        // Comparing the texts costs far less than making a key.
        if (entry.made && entry.text == text) continue;
        entry.key.clear();
        writer.Append(text.Joined(), entry.key);
        entry.key.shrink_to_fit();
        entry.text = std::move(text);
        entry.made = true;
    }
}

void KeptSortKeys::Clear() {
    entries_.clear();
    locale_.clear();
}
