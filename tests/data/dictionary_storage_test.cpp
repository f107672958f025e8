/*
 * Tests that TBazaDM (dm_) saves, loads and deletes persons, objects and categories. Each test
 * checks the tables with raw queries that bypass the program's layers, and checks the in-memory
 * lists on the shared gModel. The sample records are full of quotes, percent signs, underscores
 * and Polish letters, so a value spliced into a statement would break or change what gets stored.
 * Saving with true inserts a row, and saving with false updates it. Deletes and loads are also
 * checked against missing rows, odd rows, missing columns and missing tables.
 */
#include "archive_database_fixture.h"

#include "platform/database_error.h"

#include <functional>

namespace {

// Texts that a spliced statement would break or change.
const QString kAwkward = QStringLiteral("O'Brien \"Żółć\" 100% _x_ ĄĘŚ [a]");

// Fills every text field of a person, including all five custom pairs. The surname carries
// kAwkward, and the company, web and note texts carry quotes, "&", ";" and "--".
_DA_Osoba SamplePerson(const QString& id) {
    _DA_Osoba person;
    person.Id = id;
    person.FirstName = QStringLiteral("Zdzisław");
    person.Surname = kAwkward;
    person.CompanyName = QStringLiteral("Firma 'X'");
    person.Phone = QStringLiteral("+48 12 345");
    person.Email = QStringLiteral("z@example.org");
    person.Www = QStringLiteral("https://example.org/?a=1&b='2'");
    person.Notes = QStringLiteral("linia 1\nlinia 2; --");
    person.Address = QStringLiteral("ul. Łąkowa 5");
    // Index i holds label i+1 and value i+1. So the saved row's WLPOLE3_L is CustomLabels[2]
    // ("Etykieta 3 '") and WLPOLE5_V is CustomValues[4] ("Wartość 5 %"), as the first test
    // expects.
    for (int i = 0; i < 5; ++i) {
        person.CustomLabels[i] = QStringLiteral("Etykieta %1 '").arg(i + 1);
        person.CustomValues[i] = QStringLiteral("Wartość %1 %").arg(i + 1);
    }
    person.Photo = QStringLiteral("{AB}.jpg");
    return person;
}

_DA_Obiekt SampleObject(const QString& id) {
    _DA_Obiekt object;
    object.Id = id;
    object.Name = kAwkward;
    object.Type = QStringLiteral("Samochód");
    object.Notes = QStringLiteral("przegląd'");
    object.Address = QStringLiteral("Garaż \"B\"");
    object.IdentNumber = QStringLiteral("KR 12345%");
    object.Photo = QStringLiteral("{CD}.png");
    return object;
}

// Status 7 is read back from the STATUS column as qint64(7), so a non-zero integer survives both
// the save and the load.
_DA_Kategoria SampleCategory(const QString& id) {
    _DA_Kategoria category;
    category.Id = id;
    category.Name = kAwkward;
    category.Keywords = QStringLiteral("faktura;rachunek;'zł'");
    category.Status = 7;
    return category;
}

using DictionaryStorageTest = ArchiveDatabaseTest;

// Round trip: the stored columns must equal the field values exactly, and a load must rebuild
// records equal to the ones saved, field by field.
TEST_F(DictionaryStorageTest, SavedRecordsAreStoredAndLoadBackUnchanged) {
    _DA_Osoba person = SamplePerson(QStringLiteral("{P-1}"));
    _DA_Obiekt object = SampleObject(QStringLiteral("{O-1}"));
    _DA_Kategoria category = SampleCategory(QStringLiteral("{K-1}"));
    // The true argument marks each record as new, so these calls must insert the rows.
    ASSERT_TRUE(dm_.SavePerson(&person, true));
    ASSERT_TRUE(dm_.SaveObject(&object, true));
    ASSERT_TRUE(dm_.SaveCategory(&category, true));

    // What is in the file, read apart from the program's layers.
    EXPECT_EQ(Query(QStringLiteral("select ID, NAZWISKO, OPIS, FIRMA, WLPOLE3_L, WLPOLE5_V, ZDJECIE from DOK_OSOBY")),
              QList<QVariantList>({{QStringLiteral("{P-1}"), kAwkward, person.DisplayText(), qint64(0),
                                    QStringLiteral("Etykieta 3 '"), QStringLiteral("Wartość 5 %"),
                                    QStringLiteral("{AB}.jpg")}}));
    // The ident number keeps its "%" and the name keeps every character of kAwkward, so neither
    // was treated as a pattern or spliced.
    EXPECT_EQ(Query(QStringLiteral("select ID, NAZWA, NUMER_IDENT, ZDJECIE from DOK_OBIEKTY")),
              QList<QVariantList>({{QStringLiteral("{O-1}"), kAwkward, QStringLiteral("KR 12345%"),
                                    QStringLiteral("{CD}.png")}}));
    // The sample never sets the attributes, and the row holds QString() for ATRYBUTY.
    EXPECT_EQ(Query(QStringLiteral("select ID, NAZWA, SLOWA_KLUCZOWE, ATRYBUTY, STATUS from DOK_KATEGORIE")),
              QList<QVariantList>({{QStringLiteral("{K-1}"), kAwkward, QStringLiteral("faktura;rachunek;'zł'"),
                                    QString(), qint64(7)}}));

    // Loads read the tables back into gModel's Persons, Objects and Categories lists. The checks
    // below compare those list items with the saved records.
    dm_.LoadPersons();
    dm_.LoadObjects();
    dm_.LoadCategories();
    // Exactly one item per list shows that the save wrote a single row per record.
    ASSERT_EQ(gModel->Persons.Count(), 1);
    const _DA_Osoba& loadedPerson = *gModel->Persons.Item(0);
    EXPECT_EQ(loadedPerson.Id, person.Id);
    EXPECT_EQ(loadedPerson.FirstName, person.FirstName);
    EXPECT_EQ(loadedPerson.Surname, person.Surname);
    EXPECT_EQ(loadedPerson.CompanyName, person.CompanyName);
    EXPECT_EQ(loadedPerson.Company, person.Company);
    EXPECT_EQ(loadedPerson.Phone, person.Phone);
    EXPECT_EQ(loadedPerson.Email, person.Email);
    EXPECT_EQ(loadedPerson.Www, person.Www);
    EXPECT_EQ(loadedPerson.Notes, person.Notes);
    EXPECT_EQ(loadedPerson.Address, person.Address);
    EXPECT_EQ(loadedPerson.CustomLabels, person.CustomLabels);
    EXPECT_EQ(loadedPerson.CustomValues, person.CustomValues);
    EXPECT_EQ(loadedPerson.Photo, person.Photo);

    ASSERT_EQ(gModel->Objects.Count(), 1);
    const _DA_Obiekt& loadedObject = *gModel->Objects.Item(0);
    EXPECT_EQ(loadedObject.Id, object.Id);
    EXPECT_EQ(loadedObject.Name, object.Name);
    EXPECT_EQ(loadedObject.Type, object.Type);
    EXPECT_EQ(loadedObject.Notes, object.Notes);
    EXPECT_EQ(loadedObject.Address, object.Address);
    EXPECT_EQ(loadedObject.IdentNumber, object.IdentNumber);
    EXPECT_EQ(loadedObject.Photo, object.Photo);

    ASSERT_EQ(gModel->Categories.Count(), 1);
    const _DA_Kategoria& loadedCategory = *gModel->Categories.Item(0);
    EXPECT_EQ(loadedCategory.Id, category.Id);
    EXPECT_EQ(loadedCategory.Name, category.Name);
    EXPECT_EQ(loadedCategory.Keywords, category.Keywords);
    EXPECT_EQ(loadedCategory.Status, category.Status);
}

// Shows that saving with false rewrites the existing row with the same ID and leaves other rows
// alone.
TEST_F(DictionaryStorageTest, SavingAgainUpdatesTheOneRow) {
    _DA_Osoba person = SamplePerson(QStringLiteral("{P-1}"));
    _DA_Osoba other = SamplePerson(QStringLiteral("{P-2}"));
    ASSERT_TRUE(dm_.SavePerson(&person, true));
    // The second person gets its own row, and that row is checked below to be unchanged by the
    // update of the first.
    ASSERT_TRUE(dm_.SavePerson(&other, true));  // a second new record works the same way

    // With Company set to 1, the expected OPIS of {P-1} is the company name. {P-2}, still 0, keeps
    // its DisplayText() as OPIS.
    person.Company = 1;
    person.CompanyName = QStringLiteral("Spółka \"Ala\" sp. z o.o.");
    // A cleared custom value must be stored as QString() in WLPOLE1_V, not kept from the earlier
    // insert.
    person.CustomValues[0].clear();
    ASSERT_TRUE(dm_.SavePerson(&person, false));
    EXPECT_EQ(Query(QStringLiteral("select ID, FIRMA, FIRMA_NAZWA, OPIS, WLPOLE1_V from DOK_OSOBY order by ID")),
              QList<QVariantList>({{QStringLiteral("{P-1}"), qint64(1), person.CompanyName, person.CompanyName,
                                    QString()},
                                   {QStringLiteral("{P-2}"), qint64(0), other.CompanyName, other.DisplayText(),
                                    QStringLiteral("Wartość 1 %")}}));

    // Categories follow the same rule: after the update, the table still holds one row, now
    // carrying the new name.
    _DA_Kategoria category = SampleCategory(QStringLiteral("{K-1}"));
    ASSERT_TRUE(dm_.SaveCategory(&category, true));
    category.Name = QStringLiteral("Ubezpieczenia");
    ASSERT_TRUE(dm_.SaveCategory(&category, false));
    EXPECT_EQ(Query(QStringLiteral("select ID, NAZWA from DOK_KATEGORIE")),
              QList<QVariantList>({{QStringLiteral("{K-1}"), QStringLiteral("Ubezpieczenia")}}));
}

// If the row was deleted behind the program's back, an update save (false) must still leave the
// record stored. The row is written anew, so TYP keeps "Samochód" from the record in memory.
TEST_F(DictionaryStorageTest, ARecordWhoseRowIsGoneIsInsertedAgain) {
    _DA_Obiekt object = SampleObject(QStringLiteral("{O-1}"));
    ASSERT_TRUE(dm_.SaveObject(&object, true));
    Execute(QStringLiteral("delete from DOK_OBIEKTY"));
    object.Name = QStringLiteral("Mieszkanie");
    ASSERT_TRUE(dm_.SaveObject(&object, false));
    EXPECT_EQ(Query(QStringLiteral("select ID, NAZWA, TYP from DOK_OBIEKTY")),
              QList<QVariantList>({{QStringLiteral("{O-1}"), QStringLiteral("Mieszkanie"),
                                    QStringLiteral("Samochód")}}));
}

// Each delete removes only the row whose ID equals the argument, and returns false when no row
// matches.
TEST_F(DictionaryStorageTest, DeleteRemovesOnlyTheRowWithTheId) {
    Execute(QStringLiteral(
        "insert into DOK_OSOBY (ID, OPIS) values ('{A}', 'a'), ('{B}', 'b');"
        "insert into DOK_OBIEKTY (ID, NAZWA) values ('{A}', 'a'), ('{B}', 'b');"
        "insert into DOK_KATEGORIE (ID, NAZWA) values ('{A}', 'a'), ('{B}', 'b');"
        "insert into DOK_ITEMS (ID, Kat1, DOTYCZY_OSOBY) values ('{D}', '{A}', '{A},');"));
    // Pairs each table with its delete method. Member pointers go into std::function with the
    // TBazaDM object as the first argument, so one loop drives all three cases.
    const struct {
        const char* table;
        std::function<bool(TBazaDM&, const QString&)> remove;
    } cases[] = {
        {"DOK_OSOBY", &TBazaDM::DeletePerson},
        {"DOK_OBIEKTY", &TBazaDM::DeleteObject},
        {"DOK_KATEGORIE", &TBazaDM::DeleteCategory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString ids = QStringLiteral("select ID from %1 order by ID").arg(QString::fromLatin1(c.table));
        // The first delete of {A} finds its row, so it returns true.
        EXPECT_TRUE(c.remove(dm_, QStringLiteral("{A}")));
        EXPECT_EQ(Query(ids), QList<QVariantList>({{QStringLiteral("{B}")}}));
        // No row has the ID (any more): false, and nothing changes.
        EXPECT_FALSE(c.remove(dm_, QStringLiteral("{A}")));
        // This text matches no ID when compared as a value, so the call returns false and {B}
        // stays.
        EXPECT_FALSE(c.remove(dm_, QStringLiteral("'{B}' or 1=1")));
        EXPECT_EQ(Query(ids), QList<QVariantList>({{QStringLiteral("{B}")}}));
    }
    // Documents naming the deleted records keep their references.
    EXPECT_EQ(Query(QStringLiteral("select Kat1, DOTYCZY_OSOBY from DOK_ITEMS")),
              QList<QVariantList>({{QStringLiteral("{A}"), QStringLiteral("{A},")}}));
}

// Loads sort by the stored texts, not by insertion order. Persons come out as Adamska, Kowalski,
// Nowak. Objects come out as {3} (Auto motocykl), {2} (Auto samochód), {1} (Dom), so equal names
// are ordered by type. Categories come out as Faktury, Umowy.
TEST_F(DictionaryStorageTest, LoadsFollowTheStatementOrderAndReplaceTheList) {
    Execute(QStringLiteral(
        "insert into DOK_OSOBY (ID, OPIS, NAZWISKO) values ('{1}', 'Nowak Anna', 'Nowak'),"
        " ('{2}', 'Adamska Ewa', 'Adamska'), ('', 'Kowalski Jan', 'Kowalski');"
        "insert into DOK_OBIEKTY (ID, NAZWA, TYP) values ('{1}', 'Dom', 'nieruchomość'),"
        " ('{2}', 'Auto', 'samochód'), ('{3}', 'Auto', 'motocykl');"
        "insert into DOK_KATEGORIE (ID, NAZWA, STATUS) values ('{1}', 'Umowy', 1), ('{2}', 'Faktury', NULL);"));
    // A stale person placed in the list before loading must vanish. The count of 3, not 4, shows
    // that the load replaces the list rather than appending to it.
    gModel->Persons.Add(SamplePerson(QStringLiteral("{stary}")));

    dm_.LoadPersons();
    dm_.LoadObjects();
    dm_.LoadCategories();
    ASSERT_EQ(gModel->Persons.Count(), 3);
    EXPECT_EQ(gModel->Persons.Item(0)->Surname, QStringLiteral("Adamska"));
    EXPECT_EQ(gModel->Persons.Item(1)->Surname, QStringLiteral("Kowalski"));
    EXPECT_EQ(gModel->Persons.Item(2)->Surname, QStringLiteral("Nowak"));
    // A row without an ID gets a new one in memory; the row keeps its empty ID.
    EXPECT_TRUE(gModel->Persons.Item(1)->Id.startsWith(QLatin1Char('{')));
    // The load does not write that new ID back: the row's ID stays empty.
    EXPECT_EQ(Query(QStringLiteral("select count(*) from DOK_OSOBY where ID=''")), QList<QVariantList>({{qint64(1)}}));

    ASSERT_EQ(gModel->Objects.Count(), 3);
    EXPECT_EQ(gModel->Objects.Item(0)->Id, QStringLiteral("{3}"));
    EXPECT_EQ(gModel->Objects.Item(1)->Id, QStringLiteral("{2}"));
    EXPECT_EQ(gModel->Objects.Item(2)->Id, QStringLiteral("{1}"));

    ASSERT_EQ(gModel->Categories.Count(), 2);
    EXPECT_EQ(gModel->Categories.Item(0)->Name, QStringLiteral("Faktury"));
    EXPECT_EQ(gModel->Categories.Item(0)->Status, 0);  // NULL reads as 0
    EXPECT_EQ(gModel->Categories.Item(1)->Name, QStringLiteral("Umowy"));
}

// Each round swaps one dictionary table for a reduced, empty one. A full reload must still succeed
// and fill the other dictionaries and the documents.
TEST_F(DictionaryStorageTest, AnEmptyDictionaryLackingAColumnDoesNotStopAFullReload) {
    // Tables of an archive not made from the template: each case leaves one
    // dictionary empty and without a column the load reads.
    const struct {
        const char* table;
        const char* columns;
    } cases[] = {
        {"DOK_OSOBY", "ID varchar(40), OPIS varchar(200)"},
        {"DOK_OBIEKTY", "ID varchar(40), NAZWA varchar(200), TYP varchar(60)"},
        {"DOK_KATEGORIE", "ID varchar(40), NAZWA varchar(200)"},
    };
    // One row per dictionary plus one document, inserted before any table is swapped, so each
    // original table keeps its row under the name DAWNA.
    Execute(
        QStringLiteral("insert into DOK_OSOBY (ID, OPIS, NAZWISKO) values ('{P1}', 'Nowak Anna', 'Nowak');"
                       "insert into DOK_OBIEKTY (ID, NAZWA) values ('{O1}', 'Dom');"
                       "insert into DOK_KATEGORIE (ID, NAZWA) values ('{K1}', 'Umowy');"
                       "insert into DOK_ITEMS (ID, Nazwa, Priorytet) values ('{D1}', 'Faktura', '1')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        Execute(QStringLiteral("alter table %1 rename to DAWNA; create table %1 (%2)")
                    .arg(table, QString::fromLatin1(c.columns)));
        // The full reload must return true without throwing, even though one table lacks a column
        // the load reads.
        EXPECT_NO_THROW(EXPECT_TRUE(dm_.LoadDocuments(true)));
        // Only the swapped table comes back empty (0 items); the other two dictionaries load their
        // one row each.
        EXPECT_EQ(gModel->Persons.Count(), table == QLatin1String("DOK_OSOBY") ? 0 : 1);
        EXPECT_EQ(gModel->Objects.Count(), table == QLatin1String("DOK_OBIEKTY") ? 0 : 1);
        EXPECT_EQ(gModel->Categories.Count(), table == QLatin1String("DOK_KATEGORIE") ? 0 : 1);
        // Documents load whatever happened to the dictionaries, and the one document keeps its
        // name.
        ASSERT_EQ(gModel->Documents.Count(), 1);
        EXPECT_EQ(gModel->Documents.Item(0)->Name, QStringLiteral("Faktura"));
        Execute(QStringLiteral("drop table %1; alter table DAWNA rename to %1").arg(table));
    }
}

// FIRMA 'tak' in the second row cannot be read as a number. The load throws DatabaseError there.
TEST_F(DictionaryStorageTest, AnUnreadableRowStopsTheLoadWhereItIs) {
    Execute(QStringLiteral("insert into DOK_OSOBY (ID, OPIS, FIRMA) values ('{1}', 'A', 0), ('{2}', 'B', 'tak'),"
                           " ('{3}', 'C', 1)"));
    EXPECT_THROW(dm_.LoadPersons(), DatabaseError);
    // The throw happens at {2}, so the row read before it ({1}) stays in the list and {3} is never
    // reached.
    ASSERT_EQ(gModel->Persons.Count(), 1);
    EXPECT_EQ(gModel->Persons.Item(0)->Id, QStringLiteral("{1}"));
}

// With DOK_KATEGORIE dropped, the load leaves the category list empty, removing the stale {K-1}.
// Saves and deletes report false rather than throwing.
TEST_F(DictionaryStorageTest, AMissingTableFailsTheSaveAndEmptiesTheList) {
    Execute(QStringLiteral("drop table DOK_KATEGORIE"));
    gModel->Categories.Add(SampleCategory(QStringLiteral("{K-1}")));
    dm_.LoadCategories();
    EXPECT_EQ(gModel->Categories.Count(), 0);
    _DA_Kategoria category = SampleCategory(QStringLiteral("{K-2}"));
    EXPECT_FALSE(dm_.SaveCategory(&category, true));
    EXPECT_FALSE(dm_.DeleteCategory(QStringLiteral("{K-2}")));
}

}  // namespace
