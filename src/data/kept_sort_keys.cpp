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

void SortKeyText::AppendJoinedTo(QString& out) const {
    out += head;
    if (spaced) out += QLatin1Char(' ');
    out += tail;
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
        // The joined text and the key are made in buffers the task reuses;
        // each kept key is then one allocation of its exact size.
        QString joined;
        std::string key;
        const int end = static_cast<int>(static_cast<qint64>(count) * (task + 1) / tasks);
        for (int i = static_cast<int>(static_cast<qint64>(count) * task / tasks); i < end; ++i) {
            Entry& entry = entries_[static_cast<std::size_t>(i)];
            SortKeyText text = textOf(i);
            // Comparing the texts costs far less than making a key.
            if (entry.made && entry.text == text) continue;
            joined.resize(0);  // keeps the room it has
            text.AppendJoinedTo(joined);
            key.clear();
            writer.Append(joined, key);
            entry.key = std::string(key.data(), key.size());
            entry.text = std::move(text);
            entry.made = true;
        }
    });
}

void KeptSortKeys::Clear() {
    entries_.clear();
    locale_.clear();
}
