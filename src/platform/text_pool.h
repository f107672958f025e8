#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>
#include <unordered_map>

// Gives one shared QString for every occurrence of the same text, so that a
// column whose few values repeat over many rows (a place, a category ID, a
// date) costs one conversion and one allocation per distinct value instead
// of one per row. The text comes as UTF-8 (a database column) or as UTF-16
// (a piece of a text already read). Holds at most kMaxTexts texts of each
// kind of at most kMaxBytes bytes; longer texts, and new ones once it is
// full, are converted without being kept.
class TextPool {
public:
    static constexpr size_t kMaxTexts = 8192;
    static constexpr size_t kMaxBytes = 64;

    QString Text(std::string_view utf8);
    QString Text(QStringView text);

private:
    template <class Char>
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::basic_string_view<Char> text) const {
            return std::hash<std::basic_string_view<Char>>{}(text);
        }
    };
    template <class Char>
    using Map = std::unordered_map<std::basic_string<Char>, QString, Hash<Char>, std::equal_to<>>;
    Map<char> utf8Texts_;
    Map<char16_t> utf16Texts_;
};
