/*
 * Tests how document loads select rows from the filter's Kind, Value and SearchText. Eight rows
 * are inserted directly, and each result is the loaded IDs in load order. Validity dates count
 * from a today fixed by FixedToday at 2030-12-31, so the windows do not depend on the clock.
 * LikePattern and BuildDocumentQuery are also checked on their own: every value must be bound as a
 * parameter, never written into the SQL. A last test compares a full reload, which renews the
 * dictionaries, places and issuers, with a plain reload, which renews only the documents.
 */
#include "archive_database_fixture.h"

#include "data/document_query.h"
#include "platform/dates.h"
#include "support/fixed_today.h"

#include <QDate>

namespace {

// Eight documents covering every value of the filter entries, inserted
// apart from the program's layers. Validity dates count from today, a day
// fixed for the test that is not the clock's: the loads must take their
// today where the rows took theirs.
class DocumentQueryTest : public ArchiveDatabaseTest {
protected:
    // Validity offsets from today: {D02} -1, {D03} 0, {D05} +7, {D06} +30, {D07} +31, {D08} +1.
    // These straddle the edges of each validity window.
    void SetUp() override {
        ArchiveDatabaseTest::SetUp();
        // Produces a quoted ISO date. With today fixed at 2030-12-31, day(1) is '2031-01-01', so
        // the windows also cross a year boundary.
        auto day = [this](int offset) { return QStringLiteral("'%1'").arg(IsoDateText(Today.Day.addDays(offset))); };
        Execute(QStringLiteral(
                    "insert into DOK_ITEMS (ID, Nazwa, DATE_INSERT, Priorytet, Kat1, Kat2, Ulubione, DOTYCZY_OSOBY,"
                    " DOTYCZY_OBIEKTY, WAZNOSC_TYP, WAZNOSC_DATA, DOKUMENTY) values"
                    " ('{D01}', 'Faktura za prąd', '2016-03-05', '0', '{K1}', '', 1, '{P1},{P2},', NULL, 0, NULL,"
                    "  '#DOK#$#umowa$#$#{G1}.pdf'),"
                    " ('{D02}', 'Umowa najmu mieszkania', '2016-04-10', '1', '', '{K1}', 0, '{P2},', '{O1},', 2, %1,"
                    "  '#ZDJ#$#skan$#$#{G2}.jpg'),"
                    " ('{D03}', 'ŻÓŁTA polisa OC', '2017-03-01', '2', '{K2}', '', 0, NULL, '{O1},{O2},', 2, %2,"
                    "  '#ZDJ#$#a$#$#{G3}.jpg$#DOK#$#b$#$#{G4}.pdf'),"
                    " ('{D04}', 'Akt O''Briena 100% zgodny', NULL, '1', '', '', 1, NULL, NULL, 1, NULL, ''),"
                    " ('{D05}', 'umowa_najmu garażu', '2016-03-31', '0', '{K2}', '{K1}', 0, '{P1},', NULL, 2, %3,"
                    "  NULL),"
                    " ('{D06}', 'Gwarancja', '2020-01-01 10:15:00', '1', '', '', 0, NULL, NULL, 2, %4,"
                    "  '#DOK#$#g$#$#{G5}.pdf'),"
                    " ('{D07}', 'Rachunek', '2021-01-01', '1', '', '', 0, NULL, NULL, 2, %5, ''),"
                    " ('{D08}', 'Dyplom', '2022-02-02', '1', '', '', 0, NULL, NULL, 2, %6, '')")
                    .arg(day(-1), day(0), day(7), day(30), day(31), day(1)));
    }

    // A member of the fixture, so it is constructed before SetUp runs. The dates in the rows and
    // the dates the loads compute come from the same fixed day.
    const FixedToday Today{QDate(2030, 12, 31)};

    // IDs of the documents the filter gives, in load order, without the
    // braces and the "D".
    QStringList Loaded(int kind, const QString& value, const QString& search) {
        // The filter lives on the shared gModel, so each call overwrites whatever the previous
        // call left there.
        _DA_Filtr& filter = gModel->Documents.Filter;
        filter.Kind = kind;
        filter.Value = value;
        filter.SearchText = search;
        // false asks for a plain reload: only the documents are read again.
        EXPECT_TRUE(dm_.LoadDocuments(false));
        QStringList ids;
        // mid(2, 2) turns "{D05}" into "05".
        for (const _DA_Item& item : gModel->Documents.Items) ids << item.Id.mid(2, 2);
        return ids;
    }
};

// Descending ID order, because the document query ends with " order by ID desc".
const QStringList kAll = {"08", "07", "06", "05", "04", "03", "02", "01"};

TEST_F(DocumentQueryTest, EveryFilterEntrySelectsItsDocuments) {
    // Example trace: Kind 3 with "{K1}" gives 05 (Kat2), 02 (Kat2) and 01 (Kat1). The lower-case
    // "{k2}' or 'a'='a" matches no row, so the value is compared as a whole text. An empty value
    // returns all eight rows in every kind shown.
    const struct {
        int kind;
        const char* value;
        QStringList ids;
    } cases[] = {
        {1, "", kAll},
        {1, "x", kAll},
        {2, "", {"04", "01"}},
        {2, "x", {"04", "01"}},
        {3, "-", {"08", "07", "06", "04"}},
        {3, "*", {"05", "03", "02", "01"}},
        {3, "{K1}", {"05", "02", "01"}},
        {3, "{K2}", {"05", "03"}},
        {3, "{k2}' or 'a'='a", {}},
        {3, "", kAll},
        {4, "0", {"05", "01"}},
        {4, "2", {"03"}},
        {4, "", kAll},
        {5, "-", {"08", "07", "06", "04", "03"}},
        {5, "*", {"05", "02", "01"}},
        {5, "{P1}", {"05", "01"}},
        {5, "{P2}", {"02", "01"}},
        {5, "{P9}", {}},
        {5, "", kAll},
        {6, "-", {"08", "07", "06", "05", "04", "01"}},
        {6, "*", {"03", "02"}},
        {6, "{O2}", {"03"}},
        {7, "0", {"01"}},
        {7, "1", {"04"}},
        {7, "2", {"08", "07", "06", "05", "03", "02"}},
        {7, "3", {"02"}},
        {7, "4", {"08", "07", "06", "05", "03"}},
        {7, "5", {"08", "06", "05", "03"}},
        {7, "6", {"08", "05", "03"}},
        {7, "7", {"08", "03"}},
        {7, "8", kAll},
        {7, "", kAll},
        {8, "0", {"06", "03", "01"}},
        {8, "1", {"08", "07", "04", "02"}},
        {8, "2", kAll},
        {9, "0", {"03", "02"}},
        {9, "1", {"08", "07", "06", "04", "01"}},
        {0, "-", kAll},
        {10, "-", kAll},
    };
    // The kind and value are printed on failure, because one loop covers every entry.
    for (const auto& c : cases)
        EXPECT_EQ(Loaded(c.kind, QString::fromUtf8(c.value), QString()), c.ids) << c.kind << " " << c.value;
}

// Validity dates that carry a time of day must fall in the same windows as plain dates. With value
// "5", {D06} at +30 days 00:00:00 stays in, and {D07} at +31 days 23:59:59 stays out, exactly as
// in the date-only case above.
TEST_F(DocumentQueryTest, ValidityDatesStoredWithATimeCountByTheirDay) {
    // Each validity date at the edge of a window, kept as a date-time.
    Execute(
        QStringLiteral("update DOK_ITEMS set WAZNOSC_DATA = WAZNOSC_DATA || ' 00:00:00' where ID in"
                       " ('{D02}', '{D03}', '{D05}', '{D06}');"
                       "update DOK_ITEMS set WAZNOSC_DATA = WAZNOSC_DATA || ' 23:59:59' where ID in"
                       " ('{D07}', '{D08}')"));
    // Same expected lists as kind 7 gives for these values without times.
    const struct {
        const char* value;
        QStringList ids;
    } cases[] = {
        {"3", {"02"}},
        {"4", {"08", "07", "06", "05", "03"}},
        {"5", {"08", "06", "05", "03"}},
        {"6", {"08", "05", "03"}},
        {"7", {"08", "03"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Loaded(7, QString::fromUtf8(c.value), QString()), c.ids) << c.value;
}

// Every search word must match the name or the insert date, compared as year-month-day. For
// example, "2016-03" finds {D05} (2016-03-31) and {D01} (2016-03-05). "10:15" finds nothing,
// though {D06} was inserted at 10:15.
TEST_F(DocumentQueryTest, EverySearchWordMustBeInTheNameOrTheInsertDate) {
    const struct {
        const char* search;
        QStringList ids;
    } cases[] = {
        {"faktura", {"01"}},
        {"FAKTURA", {"01"}},
        {"żółta", {"03"}},  // Polish letters without regard to case
        {"umowa najmu", {"05", "02"}},
        {"\"umowa najmu\"", {"02"}},    // a phrase is one word
        {"umowa_najmu", {"05", "02"}},  // "_" stands for any one character
        {"2016-03", {"05", "01"}},      // the insert date as year-month-day
        {"2016", {"05", "02", "01"}},
        {"2020-01-01", {"06"}},
        {"10:15", {}},  // a stored time of day is no part of the date
        {"polisa 2017-03", {"03"}},
        {"faktura 2017", {}},
        {"o'briena", {"04"}},  // no insert date: found through its name only
        {"100%", {"04"}},
        {"%", kAll},
        {"   ", kAll},
        {"\"\"", kAll},
        {"\"najmu m", {"02"}},  // an unclosed phrase takes the rest of the text
    };
    // The search text goes through with kind 1 and an empty value, so only the words decide.
    for (const auto& c : cases) EXPECT_EQ(Loaded(1, QString(), QString::fromUtf8(c.search)), c.ids) << c.search;
    // The search and the filter entry together.
    EXPECT_EQ(Loaded(4, QStringLiteral("0"), QStringLiteral("umowa")), QStringList({"05"}));
}

TEST_F(DocumentQueryTest, ASearchOfManyWordsStillFinds) {
    // SQLite refuses an expression deeper than 1000 levels; a search of more
    // than about 900 words used to find nothing.
    QStringList words;
    // 1000 words, each alternately "najmu" or "mieszkania"; only {D02}'s name holds both.
    for (int i = 0; i < 1000; ++i) words << (i % 2 == 0 ? QStringLiteral("najmu") : QStringLiteral("mieszkania"));
    EXPECT_EQ(Loaded(1, QString(), words.join(' ')), QStringList{"02"});

    // As many words as the search box can hold (32767 characters).
    const QString full = QString(QStringLiteral("m ")).repeated(16384).left(32767);
    // 16384 copies of "m " cut to 32767 characters, which is 16384 words of "m". Only names
    // containing "m" match: Dyplom, garażu and mieszkania.
    EXPECT_EQ(Loaded(1, QString(), full), QStringList({"08", "05", "02"}));
}

// With true, the word is wrapped in "%". Its own "%" and quote are kept as they are, and an empty
// word becomes "%".
TEST(LikePattern, AddsWildcardsAroundTheWord) {
    EXPECT_EQ(TBazaDM::LikePattern(QStringLiteral("faktura"), true), QStringLiteral("%faktura%"));
    EXPECT_EQ(TBazaDM::LikePattern(QStringLiteral("100%"), true), QStringLiteral("%100%"));
    EXPECT_EQ(TBazaDM::LikePattern(QString(), true), QStringLiteral("%"));
    EXPECT_EQ(TBazaDM::LikePattern(QStringLiteral("O'Brien"), true), QStringLiteral("%O'Brien%"));
    // With false, nothing is added, so the "_" stays as written.
    EXPECT_EQ(TBazaDM::LikePattern(QStringLiteral("a_b"), false), QStringLiteral("a_b"));
}

// The built SQL must contain no quote and no search word. Params hold the filter value as a
// "%...%" pattern, then one pattern per search word, with the quoted phrase "a b" counted as one
// word.
TEST(BuildDocumentQuery, BindsEveryValue) {
    _DA_Filtr filter;
    filter.Kind = 5;
    filter.Value = QStringLiteral("{P1}' or 1=1 --");
    filter.SearchText = QStringLiteral("O'Brien \"a b\"");
    const DocumentQuery query = BuildDocumentQuery(filter, QDate(2026, 3, 5));
    EXPECT_FALSE(query.sql.contains(QLatin1Char('\'')));
    EXPECT_FALSE(query.sql.contains(QStringLiteral("Brien")));
    EXPECT_EQ(query.params, QVariantList({QStringLiteral("%{P1}' or 1=1 --%"), QStringLiteral("%O'Brien%"),
                                          QStringLiteral("%a b%")}));
    EXPECT_TRUE(query.sql.endsWith(QStringLiteral(" order by ID desc")));

    // The filter is reset first, so no earlier value or search adds params. Kind 7 with "5" on
    // 2026-03-05 gives 2026-04-04 (30 days later) and then today itself.
    filter = _DA_Filtr();
    filter.Kind = 7;
    filter.Value = QStringLiteral("5");
    EXPECT_EQ(BuildDocumentQuery(filter, QDate(2026, 3, 5)).params,
              QVariantList({QStringLiteral("2026-04-04"), QStringLiteral("2026-03-05")}));
}

using DocumentReloadTest = ArchiveDatabaseTest;

// A full reload renews persons, objects, categories, tree, places and issuers along with the
// documents. A plain reload renews only the documents.
TEST_F(DocumentReloadTest, AFullReloadRenewsTheModelAPlainOneOnlyTheDocuments) {
    Execute(QStringLiteral(
        "insert into DOK_OSOBY (ID, NAZWISKO, IMIE, FIRMA, OPIS) values ('{P2}', 'Nowak', 'Anna', 0, 'Nowak Anna'),"
        " ('{P1}', 'Adamska', 'Ewa', 0, 'Adamska Ewa');"
        "insert into DOK_OBIEKTY (ID, NAZWA) values ('{O1}', 'Mieszkanie');"
        "insert into DOK_KATEGORIE (ID, NAZWA, STATUS) values ('{K1}', 'Umowy', 1);"
        "insert into DOK_ITEMS (ID, Nazwa, Priorytet, DOK_MIEJSCE, DOK_WYSTAWCA, DOTYCZY_OSOBY) values"
        " ('{D1}', 'a', '1', 'Kraków', 'PZU', '{P1},{P2},'), ('{D2}', 'b', '1', 'kraków', NULL, NULL),"
        " ('{D3}', 'c', '1', 'Łódź', 'Warta', '{P9},')"));
    // No document has {K1} as a category, so this reload yields no documents. The full reload
    // keeps the filter rather than resetting it.
    gModel->Documents.Filter.Kind = 3;
    gModel->Documents.Filter.Value = QStringLiteral("{K1}");
    ASSERT_TRUE(dm_.LoadDocuments(true));
    EXPECT_EQ(gModel->Documents.Count(), 0);  // the filter stays as it was
    gModel->Documents.Filter.Kind = 1;
    ASSERT_TRUE(dm_.LoadDocuments(true));

    ASSERT_EQ(gModel->Persons.Count(), 2);
    EXPECT_EQ(gModel->Persons.Item(0)->Surname, QStringLiteral("Adamska"));
    EXPECT_EQ(gModel->Objects.Count(), 1);
    EXPECT_EQ(gModel->Categories.Count(), 1);
    EXPECT_GT(gModel->Tree.Count(), 0);
    // "Kraków" and "kraków" collapse into one place. The issuers list holds "" for {D2}'s NULL.
    EXPECT_EQ(gModel->Documents.Places.Lines(), QStringList({"Kraków", "Łódź"}));
    EXPECT_EQ(gModel->Documents.Issuers.Lines(), QStringList({"", "PZU", "Warta"}));
    ASSERT_EQ(gModel->Documents.Count(), 3);
    // Item(2) is {D1} (descending order). Its {P1},{P2} list becomes the two names joined in that
    // order. {D3} names the unknown {P9}, so it shows kDeletedEntryText.
    EXPECT_EQ(gModel->Documents.Item(2)->PersonsText, QStringLiteral("Adamska Ewa | Nowak Anna"));
    EXPECT_EQ(gModel->Documents.Item(0)->PersonsText, kDeletedEntryText);

    // A plain reload keeps the dictionaries and the values of documents gone.
    ASSERT_TRUE(dm_.DeleteDocument(QStringLiteral("{D3}")));
    // A person inserted directly stays invisible to plain reloads: the persons count stays 2 until
    // the full reload.
    Execute(QStringLiteral("insert into DOK_OSOBY (ID, OPIS) values ('{P3}', 'Zieliński')"));
    ASSERT_TRUE(dm_.LoadDocuments(false));
    EXPECT_EQ(gModel->Documents.Count(), 2);
    EXPECT_EQ(gModel->Persons.Count(), 2);
    // After {D3} is gone, a plain reload still lists Łódź. Only the full reload drops Łódź and
    // Warta.
    EXPECT_EQ(gModel->Documents.Places.Lines(), QStringList({"Kraków", "Łódź"}));
    ASSERT_TRUE(dm_.LoadDocuments(true));
    EXPECT_EQ(gModel->Persons.Count(), 3);
    EXPECT_EQ(gModel->Documents.Places.Lines(), QStringList({"Kraków"}));
    EXPECT_EQ(gModel->Documents.Issuers.Lines(), QStringList({"", "PZU"}));
}

}  // namespace
