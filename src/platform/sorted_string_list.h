#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A list of texts kept in order by the locale's case-insensitive collation,
// where a text equal to one already held (apart from letter case) is not added
// again: the first one added stays. Used wherever the program keeps a sorted,
// duplicate-free list of names (object types, places, catalogue entries).
class SortedStringList {
public:
    // Adds the text in its sorted place; returns its index, or the index of
    // the equal text already held (which is then left as it was).
    int Add(const QString& text);

    // Index of the text (letter case ignored), -1 when it is not held.
    int IndexOf(const QString& text) const;

    // Index of the first line, in list order, that holds "=" and whose part
    // before the first "=" equals the name (letter case ignored); -1 if none.
    int IndexOfName(const QString& name) const;

    // The part after the first "=" of the line at the index ("" if none).
    QString ValueFromIndex(int index) const;

    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& operator[](int index) const { return lines_[index]; }
    const QStringList& Lines() const { return lines_; }
    void Clear() {
        lines_.clear();
        known_.clear();
    }

private:
    // Binary search: true when an equal text is held; index is where it is,
    // or where it would be inserted.
    bool Find(const QString& text, int& index) const;
    bool FindByCollation(const QString& text, int& index) const;

    QStringList lines_;
    // Texts already looked up, exactly as given, with the index of the line
    // equal to them; emptied whenever a line is inserted. Adding the same
    // few values again and again (a place per loaded document) then costs a
    // hash lookup instead of a binary search by collation.
    mutable QHash<QString, int> known_;
};
