#include "platform/blank_delimited_words.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitBlankDelimitedWords, FollowsTheDelimitedTextRule) {
    const struct {
        QString text;
        QStringList words;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("   \t "), {}},
        {QStringLiteral("faktura"), {"faktura"}},
        {QStringLiteral("  faktura   2016\t\n"), {"faktura", "2016"}},
        {QStringLiteral("\"umowa najmu\" 2016"), {"umowa najmu", "2016"}},
        {QStringLiteral("\"Firma \"\"Ala\"\" sp\""), {"Firma \"Ala\" sp"}},
        {QStringLiteral("a\"b c"), {"a\"b", "c"}},        // a quote inside a word is ordinary
        {QStringLiteral("\"ab\"cd"), {"ab", "cd"}},       // a closed phrase ends the word
        {QStringLiteral("\"\" x"), {"", "x"}},            // an empty phrase is a word
        {QStringLiteral("x \"bez końca"), {"x", "bez końca"}},  // unclosed: the whole rest
        {QStringLiteral("O'Brien 100%"), {"O'Brien", "100%"}},
        {QStringLiteral("żółć\x01Ą"), {"żółć", "Ą"}},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral(" b"), {"a"}},
        {QStringLiteral("a\u00A0b"), {"a\u00A0b"}},  // a no-break space is no delimiter
    };
    for (const auto& c : cases) EXPECT_EQ(SplitBlankDelimitedWords(c.text), c.words) << c.text.toStdString();
}

}  // namespace
