/*
 * Tests the Polish-aware text comparisons, their sort keys and SortedStringList. CompareText and
 * CompareTextIgnoreCase set the order. TextSortKey, TextSortKeyIgnoreCase and the bytes from
 * IgnoreCaseSortKeyWriter must give the same sign for every pair of a sample set. SortedStringList
 * keeps its lines in case-insensitive order and keeps the first of texts that differ only in case.
 * Add and IndexOf report positions that shift as earlier lines are inserted.
 */
#include "platform/sorted_string_list.h"
#include "platform/text_compare.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCompare, PolishLettersSortAfterTheirBaseLetters) {
    // Ł falls between L and M, and ż falls after z, instead of after every letter as code point
    // order would put them.
    EXPECT_LT(CompareText("Lis", "Łoś"), 0);
    EXPECT_LT(CompareText("Łoś", "Mysz"), 0);
    EXPECT_LT(CompareText("zebra", "żaba"), 0);
    EXPECT_NE(CompareText("abc", "ABC"), 0);
    EXPECT_EQ(CompareTextIgnoreCase("Źdźbło", "źDŹBŁO"), 0);
    EXPECT_LT(CompareTextIgnoreCase("a", "B"), 0);
}

TEST(TextCompare, SortKeysOrderLikeTheComparisons) {
    const QStringList texts = {"Łoś", "lis", "Lis", "żaba", "zebra", "Ala", "ala"};
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            // Comparisons only promise a sign, not a size, so both results are reduced to -1, 0 or
            // 1 before they are compared.
            const auto sign = [](int v) { return (v > 0) - (v < 0); };
            EXPECT_EQ(sign(TextSortKey(a).compare(TextSortKey(b))), sign(CompareText(a, b))) << a.toStdString() << b.toStdString();
            EXPECT_EQ(sign(TextSortKeyIgnoreCase(a).compare(TextSortKeyIgnoreCase(b))),
                      sign(CompareTextIgnoreCase(a, b)));
        }
    }
}

TEST(TextCompare, KeyBytesOrderLikeTheComparisonIgnoringCase) {
    // Blanks, punctuation, digits, accents, decomposed letters, empty text.
    const QStringList texts = {"Łoś",    "lis",  "Lis",       "żaba",   "zebra",     "Ala",      "ala",
                               "",       " ",    "-",         "ZZ",     "ZZZ",       "2017-03-05", "2009-12-31",
                               "a b",    "ab",   "a | b",     "Nowak x", "Nowak | Adam", "café", "cafe",
                               "Café",   "cafe\u0301", "Ą",  "a\u0328", "100009 a", "100010 a", "ß", "ss"};
    // The key is appended to the string passed in, so each text gets a fresh string and keys from
    // different texts never mix.
    const IgnoreCaseSortKeyWriter writer;
    const auto key = [&writer](const QString& text) {
        std::string bytes;
        writer.Append(text, bytes);
        return bytes;
    };
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            const std::string keyA = key(a);
            const std::string keyB = key(b);
            // std::string compares bytes as unsigned, shorter prefix first.
            EXPECT_EQ(sign(keyA.compare(keyB)), sign(CompareTextIgnoreCase(a, b)))
                << a.toStdString() << " / " << b.toStdString();
        }
    }
}

TEST(SortedStringList, KeepsLocaleOrderAndTheFirstOfEqualTexts) {
    SortedStringList list;
    list.Add("Mieszkanie");
    list.Add("auto");
    list.Add("Łódź");
    // "AUTO" equals "auto" apart from case, so Add returns the index of the line already there and
    // adds nothing, as Lines below shows.
    EXPECT_EQ(list.Add("AUTO"), 0);
    list.Add("Lublin");
    EXPECT_EQ(list.Lines(), QStringList({"auto", "Lublin", "Łódź", "Mieszkanie"}));
    // The lookup ignores case and gives the line's position in sorted order, where "Łódź" comes
    // third.
    EXPECT_EQ(list.IndexOf("łÓdŹ"), 2);
    EXPECT_EQ(list.IndexOf("Kraków"), -1);
}

TEST(SortedStringList, NameLookupUsesThePartBeforeTheFirstEquals) {
    SortedStringList list;
    list.Add("KOM_Tak=Yes=True");
    list.Add("bez znaku");
    EXPECT_EQ(list.IndexOfName("kom_tak"), list.IndexOf("KOM_Tak=Yes=True"));
    // The name ends at the first '='. Everything after it, including the second '=', is the value.
    EXPECT_EQ(list.ValueFromIndex(list.IndexOfName("KOM_TAK")), "Yes=True");
    // A line without '=' has no name, so IndexOfName cannot find it even by its whole text.
    EXPECT_EQ(list.IndexOfName("bez znaku"), -1);
}

TEST(SortedStringList, IndexesStayRightWhenLinesAreInsertedBeforeAKnownText) {
    SortedStringList list;
    EXPECT_EQ(list.Add(QStringLiteral("Łódź")), 0);
    EXPECT_EQ(list.Add(QStringLiteral("łódź")), 0);  // the same apart from case
    // Kraków sorts before Łódź and is inserted at 0, which moves Łódź to 1. The repeated Add at
    // the next line returns that new index.
    EXPECT_EQ(list.Add(QStringLiteral("Kraków")), 0);
    EXPECT_EQ(list.Add(QStringLiteral("Łódź")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("ŁÓDŹ")), 1);
    EXPECT_EQ(list.Add(QStringLiteral("Gdańsk")), 0);
    // Gdańsk is added at 0 and moves Łódź again, so the duplicate now reports index 2.
    EXPECT_EQ(list.Add(QStringLiteral("łódź")), 2);
    list.Clear();
    EXPECT_EQ(list.IndexOf(QStringLiteral("Łódź")), -1);
    EXPECT_EQ(list.Add(QStringLiteral("Zabrze")), 0);
    EXPECT_EQ(list.Lines(), QStringList({"Zabrze"}));
}


}  // namespace
