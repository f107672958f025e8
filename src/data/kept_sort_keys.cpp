#include "data/kept_sort_keys.h"

#include "platform/parallel_tasks.h"
#include "platform/text_compare.h"

#include <QLocale>

#include <algorithm>
#include <vector>

QString SortKeyText::Joined() const {
    if (!spaced) return tail.isEmpty() ? head : head + tail;
    return head + QLatin1Char(' ') + tail;
}

void KeptSortKeys::Update(int count, const std::function<SortKeyText(int)>& textOf) {
    const QString locale = QLocale().name();
    if (locale != locale_) {
        entries_.clear();
        locale_ = locale;
    }
    entries_.resize(static_cast<std::size_t>(count));
    // A thread makes at least this many keys (some 2 ms of work).
    constexpr int kKeysPerTask = 2048;
    const int tasks = std::clamp(count / kKeysPerTask, 1, ParallelTaskCount());
    // Writers are made here, on the thread that owns the locale; each task
    // uses its own.
    std::vector<IgnoreCaseSortKeyWriter> writers(static_cast<std::size_t>(tasks));
    RunInParallel(tasks, [&](int task) {
        const IgnoreCaseSortKeyWriter& writer = writers[static_cast<std::size_t>(task)];
        const int end = static_cast<int>(static_cast<qint64>(count) * (task + 1) / tasks);
        for (int i = static_cast<int>(static_cast<qint64>(count) * task / tasks); i < end; ++i) {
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
    });
}

void KeptSortKeys::Clear() {
    entries_.clear();
    locale_.clear();
}
