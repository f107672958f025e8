/*
 * Tests how documents are written to, read from and deleted from the DOK_ITEMS table through dm_,
 * checking the raw columns with Query and Execute. SampleDocument fills every field with
 * characters that are awkward in SQL text, so each round trip also checks quoting. Loads fill
 * gModel->Documents and build display texts from persons and objects loaded beforehand. Unreadable
 * cells stop a load with a DatabaseError that names the document and the column. Today is fixed,
 * so the insert dates the tests expect can be computed from it.
 */
#include "archive_database_fixture.h"

#include "data/document.h"
#include "platform/database_error.h"
#include "platform/dates.h"
#include "support/fixed_today.h"

#include <QDate>

namespace {

// Holds single and double quotes, the LIKE wildcards % and _, non-ASCII letters and brackets, so a
// name that is pasted into SQL text instead of bound would not survive unchanged.
const QString kAwkward = QStringLiteral("O'Brien \"Żółć\" 100% _x_ ĄĘŚ [a] $#,");

// Builds one attachment entry from its three stored fields.
P_DocFile Attachment(const QString& displayName, const QString& date, const QString& stored) {
    P_DocFile file;
    file.DisplayName = displayName;
    file.DateText = date;
    file.StoredName = stored;
    return file;
}

// Fills every field that SaveDocument writes, so AStoredDocumentLoadsBackUnchanged can compare
// them one by one after a load.
_DA_Item SampleDocument() {
    _DA_Item item;
    item.Id = QStringLiteral("{DOC-1}");
    item.Name = kAwkward;
    item.Date = QStringLiteral("05-03-2016");
    item.Priority = QStringLiteral("0");
    item.Category1 = QStringLiteral("{K1}");
    item.Category2 = QStringLiteral("{K2}");
    item.Favourite = 1;
    item.DocNumber = QStringLiteral("FV 1/'03'/2016");
    item.DocDate = QStringLiteral("04-03-2016");
    item.DocPlace = QStringLiteral("Łódź");
    item.DocIssuer = QStringLiteral("Zakład \"Energia\"");
    item.ValidityType = 2;
    // Stored as a day count; the first test expects it back as the ISO text 2027-01-31.
    item.ValidityDate = DateToDays(QDate(2027, 1, 31));
    item.Tags = QStringLiteral("prąd;dom;'x'");
    item.Remarks = QStringLiteral("uwagi\nw dwóch liniach; -- %");
    for (int i = 0; i < 5; ++i) {
        item.CustomLabels[i] = QStringLiteral("Pole %1'").arg(i + 1);
        item.CustomValues[i] = QStringLiteral("Wartość \"%1\"").arg(i + 1);
    }
    // Two persons and one object, so the stored lists must hold a separator and a trailing comma.
    item.PersonIds.Add(QStringLiteral("{P1}"));
    item.PersonIds.Add(QStringLiteral("{P2}"));
    item.ObjectIds.Add(QStringLiteral("{O1}"));
    item.Photos.Add(Attachment(QStringLiteral("Skan 1"), QString(), QStringLiteral("{G1}.jpg")));
    item.Files.Add(Attachment(QStringLiteral("umowa \"A\""), QStringLiteral("05-03-2017"), QStringLiteral("{G2}.pdf")));
    item.Photo = QStringLiteral("{G1}.jpg");
    return item;
}

// Today is a day fixed for the test, not the clock's.
class DocumentStorageTest : public ArchiveDatabaseTest {
protected:
    // Each test gets its own FixedToday, so the expected DATE_INSERT equals IsoDateText of
    // 2030-12-31.
    const FixedToday Today{QDate(2030, 12, 31)};
};

// The first save inserts the row and stamps today into both the row and item.InsertDate; a second
// save of the same ID updates that row and leaves the stored insert date alone.
TEST_F(DocumentStorageTest, ANewDocumentIsInsertedTodayThenUpdatedInPlace) {
    _DA_Item item = SampleDocument();
    ASSERT_TRUE(dm_.SaveDocument(&item));
    const QString today = IsoDateText(Today.Day);
    EXPECT_EQ(item.InsertDate, today);
    // ID lists come back as comma-terminated text, integer fields as qint64 and DOKUMENTY exactly
    // as FilesToText writes it.
    EXPECT_EQ(Query(QStringLiteral("select ID, DATE_INSERT, Nazwa, Priorytet, Ulubione, WAZNOSC_TYP, WAZNOSC_DATA,"
                                   " DOTYCZY_OSOBY, DOTYCZY_OBIEKTY, DOKUMENTY, ZDJECIE_DOM from DOK_ITEMS")),
              QList<QVariantList>({{QStringLiteral("{DOC-1}"), today, kAwkward, QStringLiteral("0"), qint64(1),
                                    qint64(2), QStringLiteral("2027-01-31"), QStringLiteral("{P1},{P2},"),
                                    QStringLiteral("{O1},"), item.FilesToText(), QStringLiteral("{G1}.jpg")}}));

    // Saved again: the one row changes, its insert date stays.
    Execute(QStringLiteral("update DOK_ITEMS set DATE_INSERT='2016-03-05'"));
    // Cleared ID lists are expected to be stored as NULL, not as empty text.
    item.Name = QStringLiteral("Faktura");
    item.PersonIds.Clear();
    item.ObjectIds.Clear();
    ASSERT_TRUE(dm_.SaveDocument(&item));
    // Updating leaves item.InsertDate at today even though the row keeps 2016-03-05.
    EXPECT_EQ(item.InsertDate, today);
    EXPECT_EQ(Query(QStringLiteral("select ID, DATE_INSERT, Nazwa, DOTYCZY_OSOBY, DOTYCZY_OBIEKTY from DOK_ITEMS")),
              QList<QVariantList>({{QStringLiteral("{DOC-1}"), QStringLiteral("2016-03-05"), QStringLiteral("Faktura"),
                                    QVariant(), QVariant()}}));
}

// When no row has the ID any more, the save inserts again and stamps today, replacing the older
// InsertDate set on the item.
TEST_F(DocumentStorageTest, ADocumentWhoseRowWasDeletedIsInsertedAgain) {
    _DA_Item item = SampleDocument();
    ASSERT_TRUE(dm_.SaveDocument(&item));
    item.InsertDate = QStringLiteral("2016-03-05");
    Execute(QStringLiteral("delete from DOK_ITEMS"));
    ASSERT_TRUE(dm_.SaveDocument(&item));
    const QString today = IsoDateText(Today.Day);
    EXPECT_EQ(item.InsertDate, today);
    EXPECT_EQ(Query(QStringLiteral("select ID, DATE_INSERT from DOK_ITEMS")),
              QList<QVariantList>({{QStringLiteral("{DOC-1}"), today}}));
}

// Both documents share every field but the ID, so only the ID can decide which row is removed.
TEST_F(DocumentStorageTest, DeleteRemovesOnlyThatDocument) {
    _DA_Item first = SampleDocument();
    _DA_Item second = SampleDocument();
    second.Id = QStringLiteral("{DOC-2}");
    ASSERT_TRUE(dm_.SaveDocument(&first));
    ASSERT_TRUE(dm_.SaveDocument(&second));
    EXPECT_TRUE(dm_.DeleteDocument(QStringLiteral("{DOC-1}")));
    // Returns false when no row was removed, as with a second delete of the same ID.
    EXPECT_FALSE(dm_.DeleteDocument(QStringLiteral("{DOC-1}")));
    // The quoted text would match every row if it became part of the SQL; here it matches none, so
    // the ID is compared as a value.
    EXPECT_FALSE(dm_.DeleteDocument(QStringLiteral("x' or '1'='1")));
    EXPECT_EQ(Query(QStringLiteral("select ID from DOK_ITEMS")), QList<QVariantList>({{QStringLiteral("{DOC-2}")}}));
}

TEST_F(DocumentStorageTest, AStoredDocumentLoadsBackUnchanged) {
    // The person and object records go in directly, then are loaded, so the document load can name
    // them.
    Execute(
        QStringLiteral("insert into DOK_OSOBY (ID, IMIE, NAZWISKO, FIRMA, OPIS) values"
                       " ('{P1}', 'Anna', 'Nowak', 0, 'Nowak Anna');"
                       "insert into DOK_OBIEKTY (ID, NAZWA) values ('{O1}', 'Mieszkanie')"));
    dm_.LoadPersons();
    dm_.LoadObjects();
    _DA_Item item = SampleDocument();
    ASSERT_TRUE(dm_.SaveDocument(&item));
    // The load replaces the list contents; the one saved document must be the only entry.
    ASSERT_TRUE(dm_.LoadDocuments(false));
    ASSERT_EQ(gModel->Documents.Count(), 1);
    const _DA_Item& loaded = *gModel->Documents.Item(0);
    EXPECT_EQ(loaded.Id, item.Id);
    EXPECT_EQ(loaded.Name, item.Name);
    EXPECT_EQ(loaded.Date, item.Date);
    EXPECT_EQ(loaded.Priority, item.Priority);
    EXPECT_EQ(loaded.InsertDate, item.InsertDate);
    EXPECT_EQ(loaded.Category1, item.Category1);
    EXPECT_EQ(loaded.Category2, item.Category2);
    EXPECT_EQ(loaded.Favourite, item.Favourite);
    EXPECT_EQ(loaded.DocNumber, item.DocNumber);
    EXPECT_EQ(loaded.DocDate, item.DocDate);
    EXPECT_EQ(loaded.DocPlace, item.DocPlace);
    EXPECT_EQ(loaded.DocIssuer, item.DocIssuer);
    EXPECT_EQ(loaded.ValidityType, item.ValidityType);
    EXPECT_EQ(loaded.ValidityDate, item.ValidityDate);
    EXPECT_EQ(loaded.Tags, item.Tags);
    EXPECT_EQ(loaded.Remarks, item.Remarks);
    EXPECT_EQ(loaded.CustomLabels, item.CustomLabels);
    EXPECT_EQ(loaded.CustomValues, item.CustomValues);
    EXPECT_EQ(loaded.PersonIds.Ids, item.PersonIds.Ids);
    EXPECT_EQ(loaded.ObjectIds.Ids, item.ObjectIds.Ids);
    EXPECT_EQ(loaded.FilesToText(), item.FilesToText());
    EXPECT_EQ(loaded.Photo, item.Photo);
    // Display texts from the dictionaries as loaded; {P2} has no record.
    EXPECT_EQ(loaded.PersonsText, QStringLiteral("Nowak Anna | ~wpis usuniety~"));
    EXPECT_EQ(loaded.ObjectsText, QStringLiteral("Mieszkanie"));
}

// ID lists as earlier versions may have stored them: blanks around IDs,
// quoted items, one-character items, no trailing comma, unknown IDs, the same
// IDs on several rows. Loading reads them exactly as IdListFromText does and
// names them as BuildDisplayTexts does.
TEST_F(DocumentStorageTest, StoredIdListsLoadAsTheDocumentReadsThem) {
    // IDs {P1}, {P2} and {O1} exist; {P9}, x and the quoted forms exist in neither dictionary.
    Execute(
        QStringLiteral("insert into DOK_OSOBY (ID, IMIE, NAZWISKO, FIRMA, OPIS) values"
                       " ('{P1}', 'Anna', 'Nowak', 0, 'Nowak Anna'), ('{P2}', 'Jan', 'Kos', 0, 'Kos Jan');"
                       "insert into DOK_OBIEKTY (ID, NAZWA) values ('{O1}', 'Mieszkanie')"));
    dm_.LoadPersons();
    dm_.LoadObjects();
    const QStringList lists = {
        QStringLiteral("{P1},{P2},"),
        QStringLiteral(" {P2} ,{P1}"),
        QStringLiteral("{P1},x,,{P9},{P1},"),
        QStringLiteral("\"{P2}\",\"{P\"\"1}\"x,{O1},"),
        QStringLiteral("\t{P1}\n, ,{P2}"),
        QStringLiteral(","),
        QString(),
    };
    for (int row = 0; row < lists.size(); ++row) {
        // The same text goes into both ID columns. A null QString becomes SQL NULL; the others are
        // wrapped in single quotes, which works because none of the lists holds one.
        Execute(QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, DOTYCZY_OSOBY, DOTYCZY_OBIEKTY) values"
                               " ('{D%1}', 'd', %2, %2)")
                    .arg(row)
                    .arg(lists[row].isNull() ? QStringLiteral("NULL")
                                             : QLatin1Char('\'') + lists[row] + QLatin1Char('\'')));
    }
    ASSERT_TRUE(dm_.LoadDocuments(false));
    ASSERT_EQ(gModel->Documents.Count(), lists.size());
    for (int row = 0; row < lists.size(); ++row) {
        SCOPED_TRACE(lists[row].toStdString());
        const _DA_Item* loaded = gModel->Documents.FindById(QStringLiteral("{D%1}").arg(row));
        ASSERT_NE(loaded, nullptr);
        _DA_Item expected;
        // The expected lists come from the same parsing the item uses, so the load must agree with
        // IdListFromText for every row, including the Changed flag.
        expected.IdListFromText(1, lists[row]);
        expected.IdListFromText(2, lists[row]);
        expected.BuildDisplayTexts();
        EXPECT_EQ(loaded->PersonIds.Ids, expected.PersonIds.Ids);
        EXPECT_EQ(loaded->ObjectIds.Ids, expected.ObjectIds.Ids);
        EXPECT_EQ(loaded->PersonIds.Changed, expected.PersonIds.Changed);
        EXPECT_EQ(loaded->PersonsText, expected.PersonsText);
        EXPECT_EQ(loaded->ObjectsText, expected.ObjectsText);
    }
}

// One row has an empty ID, the other lacks Priority and DATE_INSERT.
TEST_F(DocumentStorageTest, RowsWithoutIdOrInsertDateLoadWithDefaults) {
    Execute(
        QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Priorytet, DATE_INSERT) values"
                       " ('', 'bez ID', '2', '2016-03-05'), ('{B}', 'bez daty', NULL, NULL)"));
    ASSERT_TRUE(dm_.LoadDocuments(false));
    ASSERT_EQ(gModel->Documents.Count(), 2);
    // {B} is expected first although it was inserted second.
    const _DA_Item& noDate = *gModel->Documents.Item(0);
    EXPECT_EQ(noDate.Id, QStringLiteral("{B}"));
    EXPECT_EQ(noDate.InsertDate, QString());
    // NULL Priority is expected as the text 0.
    EXPECT_EQ(noDate.Priority, QStringLiteral("0"));  // NULL reads as 0
    const _DA_Item& noId = *gModel->Documents.Item(1);
    // The empty ID is replaced in memory by a braced ID.
    EXPECT_TRUE(noId.Id.startsWith(QLatin1Char('{')));
    EXPECT_EQ(noId.InsertDate, QStringLiteral("2016-03-05"));
    // The table still holds the empty-ID row, so the load does not write the new ID back.
    EXPECT_EQ(Query(QStringLiteral("select count(*) from DOK_ITEMS where ID=''")), QList<QVariantList>({{qint64(1)}}));
}

// One broken cell and the message the load must throw for it.
struct UnreadableCell {
    const char* statement;  // makes the row of {B} unreadable
    const char* message;
};

class UnreadableRowTest : public DocumentStorageTest, public ::testing::WithParamInterface<UnreadableCell> {};

// Three rows read in order {C}, {B}, {A}; the broken cell sits in {B}, so the message must name
// {B}. Both what() and Reason() must carry it, and reaching ADD_FAILURE means no exception was
// thrown.
TEST_P(UnreadableRowTest, StopsTheLoadWhereItIsNamingTheDocumentAndTheColumn) {
    Execute(
        QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Priorytet) values ('{C}', 'c', '1'), ('{B}', 'b', '1'),"
                       " ('{A}', 'a', '1')"));
    Execute(QString::fromUtf8(GetParam().statement));
    try {
        dm_.LoadDocuments(false);
        ADD_FAILURE() << "the load went through";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(GetParam().message));
        EXPECT_EQ(error.Reason(), QString::fromUtf8(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, UnreadableRowTest,
    ::testing::Values(UnreadableCell{"update DOK_ITEMS set Ulubione = 'abc' where ID = '{B}'",
                                     "Nie można odczytać dokumentu {B}: kolumna Ulubione"},
                      UnreadableCell{"update DOK_ITEMS set WAZNOSC_DATA = '31-02-2020' where ID = '{B}'",
                                     "Nie można odczytać dokumentu {B}: kolumna WAZNOSC_DATA"},
                      UnreadableCell{"update DOK_ITEMS set WAZNOSC_TYP = 99999999999 where ID = '{B}'",
                                     "Nie można odczytać dokumentu {B}: kolumna WAZNOSC_TYP"},
                      UnreadableCell{"update DOK_ITEMS set Priorytet = 'x' where ID = '{B}'",
                                     "Nie można odczytać dokumentu {B}: kolumna Priorytet"},
                      // A missing column fails at the first row read.
                      UnreadableCell{"alter table DOK_ITEMS drop column TAGI",
                                     "Nie można odczytać dokumentu {C}: kolumna TAGI"}));

// The load stops at {B}; {C}, read before it, stays in the list and {A} is never read.
TEST_F(DocumentStorageTest, TheRowsBeforeAnUnreadableOneStayLoaded) {
    Execute(
        QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Priorytet) values ('{C}', 'c', '1'), ('{B}', 'b', 'x'),"
                       " ('{A}', 'a', '1')"));
    EXPECT_THROW(dm_.LoadDocuments(false), DatabaseError);
    ASSERT_EQ(gModel->Documents.Count(), 1);
    EXPECT_EQ(gModel->Documents.Item(0)->Id, QStringLiteral("{C}"));
}

TEST_F(DocumentStorageTest, DayCountsNoDateHasLoadAsNoDate) {
    // Columns without a type (as another program's file may have them) keep
    // numbers as numbers.
    Execute(
        QStringLiteral("alter table DOK_ITEMS drop column WAZNOSC_DATA; alter table DOK_ITEMS drop column"
                       " DATE_INSERT; alter table DOK_ITEMS add column WAZNOSC_DATA;"
                       " alter table DOK_ITEMS add column DATE_INSERT"));
    // 1e300 and -1e300 are stored as reals, far outside any day count a date can have.
    Execute(
        QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Priorytet, WAZNOSC_TYP, WAZNOSC_DATA, DATE_INSERT)"
                       " values ('{X}', 'x', '1', 2, 1e300, 1e300), ('{Y}', 'y', '1', 2, -1e300, -1e300)"));
    ASSERT_TRUE(dm_.LoadDocuments(false));
    ASSERT_EQ(gModel->Documents.Count(), 2);
    for (const _DA_Item& item : gModel->Documents.Items) {
        EXPECT_EQ(item.InsertDate, QString());
        // Both out-of-range day counts must give an empty insert date and an empty validity text
        // instead of an error.
        EXPECT_EQ(item.ValidityText(0), QString());
    }
}

// Renaming the table makes every statement on DOK_ITEMS fail.
TEST_F(DocumentStorageTest, AFailingSelectLoadsNothingAndStoresNothing) {
    _DA_Item item = SampleDocument();
    ASSERT_TRUE(dm_.SaveDocument(&item));
    Execute(QStringLiteral("alter table DOK_ITEMS rename to STARE"));
    gModel->Documents.Add(SampleDocument());
    // The load still returns true but empties the list, dropping the entry added just before.
    EXPECT_TRUE(dm_.LoadDocuments(false));
    EXPECT_EQ(gModel->Documents.Count(), 0);
    // Save and delete report failure by returning false, without throwing.
    EXPECT_FALSE(dm_.SaveDocument(&item));
    EXPECT_FALSE(dm_.DeleteDocument(item.Id));
}

}  // namespace
