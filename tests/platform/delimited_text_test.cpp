/*
 * Checks JoinQuotedItems and SplitQuotedItems, which write a list of texts as one line with a
 * chosen delimiter and read it back. An item is quoted only when it needs it, and quotes inside it
 * are doubled. Splitting is strict: blanks stay in the items and every delimiter starts a new
 * item, so a trailing delimiter yields an empty item.
 */
#include "platform/delimited_text.h"

#include <gtest/gtest.h>

namespace {

// The delimiter for most cases; a comma is tried at the end to show that the rule follows
// whichever delimiter is passed.
const QChar kDollar = QLatin1Char('$');

TEST(DelimitedText, QuotesOnlyItemsWithBlanksControlsQuotesOrTheDelimiter) {
    struct Case {
        const char* item;
        const char* written;
    };
    const Case cases[] = {
        {"#skan1", "#skan1"},
        {"#Żółć_źdźbło", "#Żółć_źdźbło"},  // Polish letters alone are written bare
        {"#Skan 1", "\"#Skan 1\""},
        {"#a$b", "\"#a$b\""},
        {"#cytat \"x\"", "\"#cytat \"\"x\"\"\""},
        {"#a\"b", "\"#a\"\"b\""},
        {"#wiersz\ndrugi", "\"#wiersz\ndrugi\""},
        {"#tab\tx", "\"#tab\tx\""},
        {"#\x01", "\"#\x01\""},
        {"#a,b", "#a,b"},  // only this list's delimiter counts
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinQuotedItems({QString::fromUtf8(c.item)}, kDollar), QString::fromUtf8(c.written)) << c.item;
    }
    // An empty item is written as nothing after its delimiter, so the trailing $ marks it, and no
    // items at all give a null QString.
    EXPECT_EQ(JoinQuotedItems({QStringLiteral("a"), QStringLiteral("b c"), QString()}, kDollar),
              QStringLiteral("a$\"b c\"$"));
    EXPECT_EQ(JoinQuotedItems({}, kDollar), QString());
}

TEST(DelimitedText, SplitsStrictlyAndUnquotes) {
    struct Case {
        const char* text;
        QStringList items;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a$b", {"a", "b"}},
        {"a$", {"a", ""}},
        {"$", {"", ""}},
        {"a$$b", {"a", "", "b"}},
        {" a $ b ", {" a ", " b "}},  // blanks belong to the items
        {"\"x$y\"$z", {"x$y", "z"}},
        {"\"say \"\"hi\"\"\"$z", {"say \"hi\"", "z"}},
        {"\"open to the end", {"open to the end"}},  // no closing quote
        {"\"ab\"cd$e", {"ab", "cd", "e"}},           // text after the closing quote is an item of its own
        {"\"\"$a", {"", "a"}},
        {"a\"b$c", {"a\"b", "c"}},  // a quote inside a bare item is a letter
        {"\"x\"$", {"x", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitQuotedItems(QString::fromUtf8(c.text), kDollar), c.items) << c.text;
    }
}

TEST(DelimitedText, RoundTripsAnyItems) {
    const QStringList items = {
        QStringLiteral("#ZDJ#"),
        QStringLiteral("#Skan $1 \"pierwszy\""),
        QStringLiteral("#"),
        QStringLiteral("#\r\n\t x"),
        QStringLiteral("#Łódź"),
        QStringLiteral("#\"\""),
        QStringLiteral("#{AB-12}.jpg"),
        QStringLiteral("#$"),
    };
    // The items mix bare ones with ones holding the delimiter, quotes, blanks or line breaks, and
    // splitting what was joined must give back the same list.
    EXPECT_EQ(SplitQuotedItems(JoinQuotedItems(items, kDollar), kDollar), items);
    const QStringList commaItems = {QStringLiteral("{A}"), QStringLiteral("x,y"), QStringLiteral("z")};
    EXPECT_EQ(SplitQuotedItems(JoinQuotedItems(commaItems, QLatin1Char(',')), QLatin1Char(',')), commaItems);
}

}  // namespace
