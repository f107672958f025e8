// One order for texts: the document list (collation keys), the places and
// issuers lists (binary search by comparison) and the dictionaries (sorted by
// keys, compared by the same collation) put the same texts in the same order,
// under Polish and in the C locale (containers, minimal installs) alike.

#include "data/document_sort.h"
#include "data/document_sort_key.h"
#include "data/persons.h"
#include "platform/sorted_string_list.h"
#include "platform/text_compare.h"

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// A text as its UTF-16 code units, for messages (many are invisible).
std::string Shown(const QString& text) {
    std::string shown = "\"";
    for (const QChar c : text) shown += QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
    return shown + "\"";
}

// Characters that make collation hard: ignorable controls and format
// characters, blanks, composed and decomposed accents, Polish letters, letters
// that expand or contract, digits, punctuation, other scripts, characters
// beyond the basic plane and a lone surrogate.
const QStringList& NastyPieces() {
    static const QStringList pieces = {
        QString(),
        QStringLiteral("\u0001"),
        QStringLiteral("\u200B"),
        QStringLiteral("\u00AD"),
        QString(QChar(0)),
        QStringLiteral(" "),
        QStringLiteral("\t"),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("ą"),
        QStringLiteral("Ą"),
        QStringLiteral("a\u0328"),
        QStringLiteral("b"),
        QStringLiteral("B"),
        QStringLiteral("c"),
        QStringLiteral("ć"),
        QStringLiteral("l"),
        QStringLiteral("ł"),
        QStringLiteral("Ł"),
        QStringLiteral("o"),
        QStringLiteral("ó"),
        QStringLiteral("z"),
        QStringLiteral("ź"),
        QStringLiteral("ż"),
        QStringLiteral("Ż"),
        QStringLiteral("ß"),
        QStringLiteral("ss"),
        QStringLiteral("é"),
        QStringLiteral("e\u0301"),
        QStringLiteral("Å"),
        QStringLiteral("A\u030A"),
        QStringLiteral("ﬁ"),
        QStringLiteral("İ"),
        QStringLiteral("ı"),
        QStringLiteral("1"),
        QStringLiteral("9"),
        QStringLiteral("10"),
        QStringLiteral("-"),
        QStringLiteral("_"),
        QStringLiteral("'"),
        QStringLiteral("|"),
        QStringLiteral("д"),
        QStringLiteral("Ω"),
        QStringLiteral("中"),
        QStringLiteral("가"),
        QStringLiteral("\u1100\u1161"),
        QStringLiteral("😀"),
        QString(QChar(0xD800)),
    };
    return pieces;
}

// The pieces alone, then texts of up to five pieces drawn at random (the same
// ones every run).
QStringList NastyTexts(int count) {
    QStringList texts = NastyPieces();
    texts << QStringLiteral("Zając") << QStringLiteral("żaba") << QStringLiteral("Łódź") << QStringLiteral("lody");
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> length(0, 5);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(NastyPieces().size()) - 1);
    while (texts.size() < count) {
        QString text;
        for (int n = length(random); n > 0; --n) text += NastyPieces()[piece(random)];
        texts << text;
    }
    return texts;
}

std::string IgnoreCaseKey(const QString& text) {
    const IgnoreCaseSortKeyWriter writer;
    std::string key;
    writer.Append(text, key);
    return key;
}

struct LocaleCase {
    const char* name;
    QLocale locale;
};

void PrintTo(const LocaleCase& locale, std::ostream* out) {
    *out << locale.name;
}

class OneTextOrder : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override { QLocale::setDefault(GetParam().locale); }
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
};

TEST_P(OneTextOrder, KeysAndComparisonsAgreeOnEveryPair) {
    const QStringList texts = NastyTexts(260);
    std::vector<std::string> keys;
    for (const QString& text : texts) keys.push_back(IgnoreCaseKey(text));
    for (int a = 0; a < texts.size(); ++a) {
        for (int b = 0; b < texts.size(); ++b) {
            const int byKeys = Sign(keys[a].compare(keys[b]));
            ASSERT_EQ(byKeys, Sign(CompareTextIgnoreCase(texts[a], texts[b])))
                << "ignoring case: " << Shown(texts[a]) << " / " << Shown(texts[b]);
            ASSERT_EQ(Sign(TextSortKey(texts[a]).compare(TextSortKey(texts[b]))), Sign(CompareText(texts[a], texts[b])))
                << "with case: " << Shown(texts[a]) << " / " << Shown(texts[b]);
            // Equal with case is equal without it.
            if (CompareText(texts[a], texts[b]) == 0) {
                ASSERT_EQ(byKeys, 0) << Shown(texts[a]) << " / " << Shown(texts[b]);
            }
        }
    }
}

TEST_P(OneTextOrder, DocumentListPlacesAndDictionariesSortAlike) {
    const QStringList texts = NastyTexts(1000);
    std::vector<_DA_Item> documents(static_cast<std::size_t>(texts.size()));
    for (int i = 0; i < texts.size(); ++i) documents[static_cast<std::size_t>(i)].Name = texts[i];

    // The document list: by keys, equal ones in reverse load order.
    const std::vector<int> listed = SortedDocumentOrder(documents, 1, true);
    // The same texts by the comparison alone.
    std::vector<int> compared(documents.size());
    std::iota(compared.rbegin(), compared.rend(), 0);
    std::stable_sort(compared.begin(), compared.end(),
                     [&texts](int a, int b) { return CompareTextIgnoreCase(texts[a], texts[b]) < 0; });
    ASSERT_EQ(listed, compared);

    // The other sort keys without a dictionary behind them: the persons' and
    // objects' texts, the validity, the counts and the insert date, each
    // before the name.
    for (int i = 0; i < texts.size(); ++i) {
        _DA_Item& document = documents[static_cast<std::size_t>(i)];
        document.PersonsText = texts[(i * 7) % texts.size()];
        document.ObjectsText = texts[(i * 13) % texts.size()];
        document.ValidityType = i % 4;
        document.ValidityDate = 42000 + (i % 5) * 400;
        document.InsertDate = i % 3 ? QStringLiteral("2019-0%1-1%2").arg(1 + i % 9).arg(i % 7) : QString();
        for (int f = 0; f < i % 3; ++f) document.Files.Add(P_DocFile());
        for (int f = 0; f < i % 12; ++f) document.Photos.Add(P_DocFile());
    }
    for (const int sortKey : {1, 3, 4, 5, 6, 7, 8}) {
        std::vector<QString> keyTexts;
        for (const _DA_Item& document : documents) keyTexts.push_back(DocumentSortKeyText(document, sortKey));
        std::vector<int> expected(documents.size());
        std::iota(expected.rbegin(), expected.rend(), 0);
        std::stable_sort(expected.begin(), expected.end(),
                         [&keyTexts](int a, int b) { return CompareTextIgnoreCase(keyTexts[a], keyTexts[b]) < 0; });
        EXPECT_EQ(SortedDocumentOrder(documents, sortKey, true), expected) << "sort key " << sortKey;
    }

    // The places list: every text finds the one of its kind, and the kinds
    // stand in the document list's order.
    SortedStringList places;
    for (const QString& text : texts) places.Add(text);
    QStringList firstOfEachKind;
    for (int i = static_cast<int>(listed.size()) - 1; i >= 0; --i) {  // load order within equal keys
        const QString& text = texts[listed[static_cast<std::size_t>(i)]];
        if (firstOfEachKind.isEmpty() || IgnoreCaseKey(firstOfEachKind.first()) != IgnoreCaseKey(text))
            firstOfEachKind.prepend(text);
    }
    ASSERT_EQ(places.Count(), firstOfEachKind.size());
    for (int i = 0; i < places.Count(); ++i)
        EXPECT_EQ(IgnoreCaseKey(places[i]), IgnoreCaseKey(firstOfEachKind[i])) << i;
    for (const QString& text : texts) EXPECT_GE(places.IndexOf(text), 0) << Shown(text);

    // A dictionary: sorted by its keys, each neighbour in the comparison's order.
    _DA_Osoby persons;
    for (const QString& text : texts) {
        _DA_Osoba person;
        person.Company = 1;
        person.CompanyName = text;
        persons.Add(person);
    }
    persons.Sort();
    for (int i = 1; i < persons.Count(); ++i) {
        const QString& before = persons.Item(i - 1)->CompanyName;
        const QString& after = persons.Item(i)->CompanyName;
        EXPECT_LE(CompareText(before, after), 0) << Shown(before) << " | " << Shown(after);
    }
}

// The two corners where the orders used to part.
TEST_P(OneTextOrder, PolishLettersStandBesideTheirBaseLettersAndIgnorablesWeighNothing) {
    EXPECT_LT(CompareText(QStringLiteral("ą"), QStringLiteral("b")), 0);
    EXPECT_LT(CompareTextIgnoreCase(QStringLiteral("ą"), QStringLiteral("b")), 0);
    EXPECT_NE(CompareTextIgnoreCase(QStringLiteral("ż"), QStringLiteral("ź")), 0);
    EXPECT_LT(CompareText(QStringLiteral("Łoś"), QStringLiteral("Mysz")), 0);
    EXPECT_LT(IgnoreCaseKey(QStringLiteral("ą")), IgnoreCaseKey(QStringLiteral("b")));
    for (const QString& ignorable : {QStringLiteral("\u0001"), QStringLiteral("\u200B")}) {
        EXPECT_EQ(CompareText(QString(), ignorable), 0);
        EXPECT_EQ(CompareTextIgnoreCase(QString(), ignorable), 0);
        EXPECT_EQ(IgnoreCaseKey(QString()), IgnoreCaseKey(ignorable));
        SortedStringList list;
        list.Add(QString());
        EXPECT_EQ(list.IndexOf(ignorable), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, OneTextOrder,
                         ::testing::Values(LocaleCase{"Polish", QLocale(QLocale::Polish, QLocale::Poland)},
                                           LocaleCase{"C", QLocale::c()}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

}  // namespace
