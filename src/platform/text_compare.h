#pragma once

#include <QCollatorSortKey>
#include <QString>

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

// True when the two texts are equal apart from letter case, by the locale's
// case-insensitive collation.
bool SameTextIgnoreCase(const QString& a, const QString& b);
