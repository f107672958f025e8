#include "archive_database_fixture.h"

#include "platform/database_error.h"
#include "platform/sorted_string_list.h"

#include <QStringList>

// A full reload fills the places and issuers; they must be exactly the lists
// the two distinct selects give, added in the selects' order: the same
// entries, the same order and the same spelling kept among texts the
// collation takes as one (letter case, decomposed accents, ignorable
// characters, "ß" and "ss"), NULL and "" and blobs as SQLite tells them
// apart and orders them (a blob read as text still counts as a blob).

namespace {

// The values, as SQL expressions, spread over rows whose IDs put them in an
// order of their own: the select of the documents meets "kraków" before
// "Kraków", the decomposed "Łódź" after the composed one and so on.
const char* const kValues[] = {
    "'kraków'",
    "'Kraków'",
    "'KRAKÓW'",
    "' Kraków'",
    "'  kraków'",
    "''",
    "NULL",
    "'Łódź'",
    "'łódź'",
    "'Ło' || char(769) || 'dz' || char(769)",  // "Łódź" with the accents apart
    "'Kraków' || char(1)",                     // an ignorable character
    "cast('kraków' as blob)",
    "x''",
    "cast('Zakopane' as blob)",
    "'zakopane'",
    "'Zakopane'",
    "'Strasse'",
    "'straße'",
    "'STRASSE'",
    "'Ę'",
    "'ę'",
    "'e'",
    "'E'",
    "'𝄞'",
    "'ｱ'",
    "cast(x'4bff' as text)",  // not UTF-8: both read as "K" and a replacement
    "cast(x'4bfe' as text)",
    "'Zażółć gęślą jaźń'",
    "'ZAŻÓŁĆ GĘŚLĄ JAŹŃ'",
    "'a very long place name that is longer than any text the reader pools, spelt once'",
    "'A VERY LONG PLACE NAME THAT IS LONGER THAN ANY TEXT THE READER POOLS, SPELT ONCE'",
};

// The list exactly, NULL entries told from "" ones, each character's code.
std::vector<std::string> Entries(const SortedStringList& list) {
    std::vector<std::string> entries;
    for (const QString& line : list.Lines()) {
        std::string entry = line.isNull() ? "<null>" : "";
        for (const QChar c : line)
            entry += c.unicode() < 0x7F ? std::string(1, char(c.unicode()))
                                        : "\\u" + QString::number(c.unicode(), 16).toStdString();
        entries.push_back(entry);
    }
    return entries;
}

class PlacesAndIssuersLoadingTest : public ArchiveDatabaseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ArchiveDatabaseTest::SetUp();
        // Each value several times, over IDs that spread over every part of
        // a parallel load; the issuers meet the values in another order.
        const int count = static_cast<int>(std::size(kValues));
        QStringList rows;
        for (int i = 0; i < 6 * count; ++i) {
            const QString id = QStringLiteral("{%1-%2}")
                                   .arg((i * 2654435761u) % 0xFFFFFFFFu, 8, 16, QLatin1Char('0'))
                                   .arg(i)
                                   .toUpper();
            rows << QStringLiteral("('%1', 'dokument %2', %3, %4)")
                        .arg(id)
                        .arg(i)
                        .arg(QString::fromUtf8(kValues[i % count]), QString::fromUtf8(kValues[(i * 7 + 3) % count]));
        }
        Execute(QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, DOK_MIEJSCE, DOK_WYSTAWCA) values ") +
                rows.join(QLatin1Char(',')) +
                QStringLiteral("; insert into DOK_ITEMS (ID, Nazwa, DOK_MIEJSCE) values (NULL, 'bez ID', 'żary')"));
    }

    // The list as the select gives it.
    std::vector<std::string> Selected(const char* column) {
        SortedStringList list;
        dm_.LoadDistinctValues(
            list, QStringLiteral("select distinct %1 from DOK_ITEMS order by %1").arg(QString::fromLatin1(column)));
        return Entries(list);
    }

    void ExpectListsOfTheSelects() {
        const std::vector<std::string> places = Selected("DOK_MIEJSCE");
        const std::vector<std::string> issuers = Selected("DOK_WYSTAWCA");
        ASSERT_GT(places.size(), 10);
        EXPECT_EQ(Entries(gModel->Documents.Places), places);
        EXPECT_EQ(Entries(gModel->Documents.Issuers), issuers);
    }
};

TEST_P(PlacesAndIssuersLoadingTest, AFullReloadListsWhatTheDistinctSelectsGive) {
    dm_.DocumentLoadThreads = GetParam();
    ASSERT_TRUE(dm_.LoadDocuments(true));
    ASSERT_EQ(gModel->Documents.Count(), 6 * static_cast<int>(std::size(kValues)) + 1);
    ExpectListsOfTheSelects();

    // Once the spelling kept goes, the next full reload keeps the next one.
    Execute(
        QStringLiteral("delete from DOK_ITEMS where DOK_MIEJSCE in ('KRAKÓW', 'Kraków', 'Zakopane')"
                       " or DOK_MIEJSCE is null or DOK_WYSTAWCA = 'E'"));
    ASSERT_TRUE(dm_.LoadDocuments(true));
    ExpectListsOfTheSelects();
}

TEST_P(PlacesAndIssuersLoadingTest, AFilteredOrFailedFullReloadListsWhatTheSelectsGive) {
    dm_.DocumentLoadThreads = GetParam();
    // With a search only some documents are read.
    gModel->Documents.Filter.SearchText = QStringLiteral("dokument 1");
    ASSERT_TRUE(dm_.LoadDocuments(true));
    ExpectListsOfTheSelects();

    // A row that cannot be read stops the reading; the lists are whole.
    gModel->Documents.Filter.SearchText.clear();
    Execute(
        QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Priorytet, DOK_MIEJSCE) values ('{5}', 'zły', 'x',"
                       " 'Ostatnie')"));
    EXPECT_THROW(dm_.LoadDocuments(true), DatabaseError);
    ExpectListsOfTheSelects();
    EXPECT_TRUE(gModel->Documents.Places.IndexOf(QStringLiteral("Ostatnie")) >= 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, PlacesAndIssuersLoadingTest, ::testing::Values(1, 2, 3, 5));

}  // namespace
