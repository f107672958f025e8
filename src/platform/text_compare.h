#pragma once

#include <QString>
#include <QStringView>

#include <string>

struct UCollator;

// Locale-aware text comparison, shared by every sort order and sorted list of
// the program. Comparisons and sort keys come from one ICU collator per letter
// case mode, made for the default QLocale, so every list orders the same
// texts alike: a Polish user sees "Ł" after "L" and "ż" after "z"; in the C
// locale (LANG=C.UTF-8, as containers and minimal installs have it) the
// order is Unicode's root collation, which also keeps "ą" beside "a" rather
// than after "z" as bare code points would. Ignorable characters (controls,
// zero-width ones) weigh nothing, so a text of them alone equals "".
//
// CompareText: letter case is significant (lower case sorts before upper case
// of the same letter when the texts are otherwise equal).
// CompareTextIgnoreCase: letter case is ignored.
// Both return <0, 0 or >0. Call them on the thread that owns the locale (the
// user-interface thread).
int CompareText(const QString& a, const QString& b);
int CompareTextIgnoreCase(const QString& a, const QString& b);

// True when the two texts are equal apart from letter case, by the locale's
// case-insensitive collation.
bool SameTextIgnoreCase(const QString& a, const QString& b);

// Makes collation keys for sorting many texts at once: the bytes of two keys
// compared as unsigned bytes (a key that is the start of another coming first)
// order the texts as CompareText (Qt::CaseSensitive) or CompareTextIgnoreCase
// (Qt::CaseInsensitive) does, so the keys of all texts fit in one buffer and
// compare with memcmp. Construct writers on the thread that owns the locale;
// each writer has a collator of its own (a copy of the comparisons' one) and
// may then be used on another thread (one thread per writer).
class SortKeyWriter {
public:
    explicit SortKeyWriter(Qt::CaseSensitivity sensitivity);
    ~SortKeyWriter();
    SortKeyWriter(SortKeyWriter&& other) noexcept;
    SortKeyWriter(const SortKeyWriter&) = delete;
    SortKeyWriter& operator=(const SortKeyWriter&) = delete;
    SortKeyWriter& operator=(SortKeyWriter&&) = delete;

    // Appends the text's key to out.
    void Append(QStringView text, std::string& out) const;

private:
    UCollator* collator_ = nullptr;  // owned
};

// The keys of the document list, letter case ignored.
class IgnoreCaseSortKeyWriter : public SortKeyWriter {
public:
    IgnoreCaseSortKeyWriter() : SortKeyWriter(Qt::CaseInsensitive) {}
};

// The key of one text (compare two with std::string::compare); for many
// texts a SortKeyWriter saves setting one up per text.
std::string TextSortKey(const QString& text);
std::string TextSortKeyIgnoreCase(const QString& text);
