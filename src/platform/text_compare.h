#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

#include <string>

struct UCollator;

// Locale-aware text comparison, shared by every sort order and sorted list of
// the program. Both use the collation of the default QLocale (ICU), so a
// Polish user sees "Ł" after "L" and "ż" after "z".
//
// CompareText: letter case is significant (lower case sorts before upper case
// of the same letter when the texts are otherwise equal).
// CompareTextIgnoreCase: letter case is ignored.
// Both return <0, 0 or >0.
int CompareText(const QString& a, const QString& b);
int CompareTextIgnoreCase(const QString& a, const QString& b);

// Sort keys with the same order as the comparisons above (compare two keys
// with QCollatorSortKey::compare). Made once per text, they let large lists
// sort without collating the same texts over and over.
QCollatorSortKey TextSortKey(const QString& text);
QCollatorSortKey TextSortKeyIgnoreCase(const QString& text);

// Makes collation keys with letter case ignored for sorting many texts at
// once: the bytes of two keys compared as unsigned bytes (a key that is the
// start of another coming first) order the texts as CompareTextIgnoreCase
// does, so the keys of all texts fit in one buffer and compare with memcmp.
// ICU's own keys, from a collator set up like QCollator's for the default
// QLocale at construction. Construct writers on the thread that owns the
// locale; each writer has a collator of its own and may then be used on
// another thread (one thread per writer).
class IgnoreCaseSortKeyWriter {
public:
    IgnoreCaseSortKeyWriter();
    ~IgnoreCaseSortKeyWriter();
    IgnoreCaseSortKeyWriter(IgnoreCaseSortKeyWriter&& other) noexcept;
    IgnoreCaseSortKeyWriter(const IgnoreCaseSortKeyWriter&) = delete;
    IgnoreCaseSortKeyWriter& operator=(const IgnoreCaseSortKeyWriter&) = delete;

    // Appends the text's key to out.
    void Append(QStringView text, std::string& out) const;

private:
    UCollator* collator_ = nullptr;  // owned
};

// True when the two texts are equal apart from letter case, by the locale's
// case-insensitive collation.
bool SameTextIgnoreCase(const QString& a, const QString& b);
