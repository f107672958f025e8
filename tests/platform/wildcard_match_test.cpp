#include "platform/wildcard_match.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
    const char* text;
    const char* pattern;
    bool matches;
};

TEST(MatchesWildcard, StarsQuestionMarksAndLetterCase) {
    const WildcardCase cases[] = {
        {"Samochód osobowy", "sam*", true},
        {"Mieszkanie", "sam*", false},
        {"Dom letniskowy", "*dom*", true},
        {"Garaż przy domu", "*dom*", true},
        {"Garaż przy domu", "dom*", false},
        {"ŻÓŁW", "żół*", true},
        {"źdźbło", "ŹDŹBŁO", true},
        {"Łąka", "ł?ka", true},
        {"Łka", "ł?ka", false},  // "?" takes exactly one character
        {"abc", "abc", true},
        {"abc", "ab", false},  // the whole text must match
        {"abc", "abcd", false},
        {"abc", "***", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"umowa.pdf", "*.PDF", true},
        {"umowa.pdf.zip", "*.pdf", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        {"a*b", "a*b", true},  // "*" in the text is an ordinary character
        {"😀x", "?x", true},    // a character outside the BMP counts once
    };
    for (const WildcardCase& c : cases) {
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " ~ " << c.pattern;
    }
}

TEST(MatchesWildcard, ManyStarsDoNotBacktrackWithoutEnd) {
    // A matcher that retries every star position takes exponential time here.
    const QString text(5000, QLatin1Char('a'));
    EXPECT_FALSE(MatchesWildcard(text, QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*b")));
    EXPECT_TRUE(MatchesWildcard(text + QLatin1Char('b'), QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*b")));
}

}  // namespace
