#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

// A text to collate, given in parts so that it need not be joined to be
// compared: head, then a space when spaced, then tail.
struct SortKeyText {
    QString head;
    QString tail;
    bool spaced = false;

    bool operator==(const SortKeyText&) const = default;
    QString Joined() const;
    // Appends the joined text to out (which keeps its room between texts).
    void AppendJoinedTo(QString& out) const;
};

// Collation keys of texts (letter case ignored) kept between sorts: each key
// is kept with the exact text it was made from and made anew only when the
// text for its index no longer equals that one, so a changed, added or moved
// text never sorts by a stale key. All keys are dropped when the default
// locale changes.
class KeptSortKeys {
public:
    // Brings keys 0 .. count - 1 up to date with textOf(0) .. textOf(count - 1).
    // Many keys are made on several threads at once (platform/
    // parallel_tasks.h), so textOf is called from them: it must only read.
    void Update(int count, const std::function<SortKeyText(int)>& textOf);

    // Key index as of the last Update.
    const std::string& Key(int index) const { return entries_[index].key; }

    void Clear();

private:
    struct Entry {
        SortKeyText text;  // what key was made from; shares the caller's data
        std::string key;
        bool made = false;
    };
    std::vector<Entry> entries_;
    QString locale_;
};
