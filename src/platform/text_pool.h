#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

// Gives one shared QString for every occurrence of the same UTF-8 text, so
// that a column whose few values repeat over many rows (a place, a category
// ID, a date) costs one conversion and one allocation per distinct value
// instead of one per row. Holds at most kMaxTexts texts of at most
// kMaxBytes bytes; longer texts, and new ones once it is full, are converted
// without being kept.
class TextPool {
public:
    static constexpr size_t kMaxTexts = 4096;
    static constexpr size_t kMaxBytes = 64;

    QString Text(std::string_view utf8);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
};
