/*
 * Exercises TBazaDM's connection to an archive file and its query helpers against real database
 * files built in a temporary folder: an old-schema archive from kOldSchema, or another file a test
 * makes itself. Connect must upgrade an old archive once, refuse files that are no archive or have
 * a damaged page, and close the previous connection whenever it fails. RunQuery reports every
 * failure as false, LoadDistinctValues fills a SortedStringList, and AskYesNoCancel asks through
 * the installed UI service. Files are compared byte for byte and folders entry by entry, so that a
 * refused or already upgraded archive is shown to stay unchanged.
 */
#include "data/baza_dm.h"
#include "platform/sorted_string_list.h"
#include "support/scripted_ui.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An archive from before the label/value columns of persons and the insert
// date of documents existed.
const char* const kOldSchema =
    "CREATE TABLE DOK_ITEMS (ID TEXT PRIMARY KEY, Nazwa TEXT, DOK_MIEJSCE TEXT);"
    "CREATE TABLE DOK_OSOBY (ID TEXT PRIMARY KEY, IMIE TEXT, NAZWISKO TEXT, OPIS TEXT, ZDJECIE TEXT);"
    "CREATE TABLE DOK_OBIEKTY (ID TEXT PRIMARY KEY, NAZWA TEXT);"
    "CREATE TABLE DOK_KATEGORIE (ID TEXT PRIMARY KEY, NAZWA TEXT);"
    "INSERT INTO DOK_ITEMS VALUES ('{D1}', 'Umowa najmu', 'Kraków'), ('{D2}', 'Faktura', NULL),"
    " ('{D3}', 'Polisa', 'kraków'), ('{D4}', 'Akt', 'Gdańsk');"
    "INSERT INTO DOK_OSOBY VALUES ('{P1}', 'Jan', 'Kowalski', 'Kowalski Jan', '');";

// Each test starts with an empty temporary folder holding only archiwum.dkf in the old schema, and
// with a data module that is not yet connected; tests call Connect themselves.
class BazaDMTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The trailing slash lets tests append a bare file name, as in folder_ + "brak.dkf".
        folder_ = dir_.path() + QStringLiteral("/");
        path_ = folder_ + QStringLiteral("archiwum.dkf");
        CreateDatabaseFile(path_, QString::fromUtf8(kOldSchema));
    }

    QTemporaryDir dir_;
    QString folder_;
    QString path_;
    TBazaDM dm_;
};

TEST_F(BazaDMTest, ConnectUpgradesAnOldArchiveOnceAndKeepsItsData) {
    ASSERT_TRUE(dm_.Connect(path_));
    const QStringList persons = TableColumns(path_, QStringLiteral("DOK_OSOBY"));
    // The upgrade appends the five label columns and then the five value columns after the columns
    // that were already there.
    EXPECT_EQ(persons,
              QStringList({"ID", "IMIE", "NAZWISKO", "OPIS", "ZDJECIE", "WLPOLE1_L", "WLPOLE2_L", "WLPOLE3_L",
                           "WLPOLE4_L", "WLPOLE5_L", "WLPOLE1_V", "WLPOLE2_V", "WLPOLE3_V", "WLPOLE4_V", "WLPOLE5_V"}));
    EXPECT_EQ(TableColumns(path_, QStringLiteral("DOK_ITEMS")),
              QStringList({"ID", "Nazwa", "DOK_MIEJSCE", "DATE_INSERT"}));
    // Ordering by name puts WLPOLE1_L before WLPOLE1_V, so the first row is the label's type,
    // VARCHAR(60), and the second is the value's, VARCHAR(200).
    EXPECT_EQ(QueryFile(path_, QStringLiteral("select type from pragma_table_info('DOK_OSOBY')"
                                              " where name in ('WLPOLE1_L', 'WLPOLE1_V') order by name")),
              QList<QVariantList>({{QStringLiteral("VARCHAR(60)")}, {QStringLiteral("VARCHAR(200)")}}));
    // The person already in the file keeps its values, and the new columns read as NULL, an empty
    // QVariant.
    EXPECT_EQ(
        QueryFile(path_, QStringLiteral("select ID, IMIE, NAZWISKO, WLPOLE1_L from DOK_OSOBY")),
        QList<QVariantList>({{QStringLiteral("{P1}"), QStringLiteral("Jan"), QStringLiteral("Kowalski"), QVariant()}}));
    // All four documents of kOldSchema get a null DATE_INSERT, so the upgrade adds the column
    // without filling it.
    EXPECT_EQ(QueryFile(path_, QStringLiteral("select count(*) from DOK_ITEMS where DATE_INSERT is null")),
              QList<QVariantList>({{qint64(4)}}));

    // Upgraded: the next connections find every column and write nothing.
    const QByteArray upgraded = FileBytes(path_);
    // Two more connects, so one of them also replaces a connection that is already open on the
    // same file.
    ASSERT_TRUE(dm_.Connect(path_));
    ASSERT_TRUE(dm_.Connect(path_));
    EXPECT_EQ(FileBytes(path_), upgraded);
}

TEST_F(BazaDMTest, FailedConnectClosesThePreviousDatabase) {
    const QString notADatabase = folder_ + QStringLiteral("notatka.dkf");
    {
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("To nie jest baza danych.\n");
    }
    // One path does not exist and the other holds plain text; each round first reconnects to the
    // sound archive and runs a query, so the failing Connect has a working connection to replace.
    for (const QString& path : {folder_ + QStringLiteral("brak.dkf"), notADatabase}) {
        ASSERT_TRUE(dm_.Connect(path_));
        ASSERT_TRUE(dm_.RunQuery(QStringLiteral("select * from DOK_ITEMS"), true));
        EXPECT_FALSE(dm_.Connect(path)) << path.toStdString();
        // After the failure the old connection is closed too, and RunQuery no longer reaches the
        // old database.
        EXPECT_FALSE(dm_.ADOConnection.IsOpen());
        EXPECT_FALSE(dm_.RunQuery(QStringLiteral("select * from DOK_ITEMS"), true));
    }
    // Neither failed connect touches the files: the text keeps its bytes and the missing path is
    // not created.
    EXPECT_EQ(FileBytes(notADatabase), QByteArray("To nie jest baza danych.\n"));
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("brak.dkf")));
}

TEST_F(BazaDMTest, ASoundDatabaseThatIsNoArchiveIsRefusedAndLeftAsItWas) {
    const struct {
        const char* name;
        const char* schema;
    } cases[] = {
        {"notatki.dkf", "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES (1, 'x');"},
        {"trzy_tabele.dkf",  // an archive without its categories
         "CREATE TABLE DOK_ITEMS (ID TEXT); CREATE TABLE DOK_OSOBY (ID TEXT); CREATE TABLE DOK_OBIEKTY (ID TEXT);"},
    };
    for (const auto& c : cases) {
        const QString path = folder_ + QString::fromLatin1(c.name);
        CreateDatabaseFile(path, QString::fromLatin1(c.schema));
        const QByteArray before = FileBytes(path);
        // Listing the folder before the connect catches any side file a refused connect leaves
        // behind, besides changes to the database itself.
        const QStringList filesBefore = QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_FALSE(dm_.Connect(path)) << c.name;
        EXPECT_FALSE(dm_.ADOConnection.IsOpen());
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);  // no journal
    }
}

// The last page of the file: the index of the categories' IDs, which
// neither the upgrade nor a select of the tables reads.
constexpr int kLastPage = 9;

TEST_F(BazaDMTest, AnArchiveWithADamagedPageIsRefusedBeforeTheUpgradeWritesToIt) {
    // The archive still has the old schema, so a Connect that reached the upgrade would change the
    // file; the unchanged bytes show that both check modes refuse it before that step.
    DamageDatabasePage(path_, kLastPage);
    const QByteArray before = FileBytes(path_);
    const QStringList filesBefore = FolderEntries(folder_);
    for (const TBazaDM::PageCheck check : {TBazaDM::PageCheck::Now, TBazaDM::PageCheck::Meanwhile}) {
        // The trace tags any failure with the check mode's integer value.
        SCOPED_TRACE(static_cast<int>(check));
        EXPECT_FALSE(dm_.Connect(path_, check));
        EXPECT_FALSE(dm_.ADOConnection.IsOpen());
        EXPECT_EQ(FileBytes(path_), before);
        EXPECT_EQ(FolderEntries(folder_), filesBefore);  // no journal
    }
}

TEST_F(BazaDMTest, ACheckRunMeanwhileLetsTheArchiveBeReadAndTellsOfDamageWhenFinished) {
    // Upgrading archiwum.dkf before copying it means that neither file needs the upgrade later, so
    // the byte comparison at the end tests only the page check.
    ASSERT_TRUE(dm_.Connect(path_));  // upgraded: the next connect writes nothing
    const QString damaged = folder_ + QStringLiteral("uszkodzone.dkf");
    ASSERT_TRUE(QFile::copy(path_, damaged));
    DamageDatabasePage(damaged, kLastPage);
    const QByteArray before = FileBytes(damaged);

    for (const QString& path : {path_, damaged}) {
        SCOPED_TRACE(path.toStdString());
        // With PageCheck::Meanwhile, Connect succeeds even on the damaged copy, and a count of the
        // documents still gives 4, because the damaged page holds only the categories' ID index.
        ASSERT_TRUE(dm_.Connect(path, TBazaDM::PageCheck::Meanwhile));
        ASSERT_TRUE(dm_.RunQuery(QStringLiteral("select count(*) from DOK_ITEMS"), true));
        EXPECT_EQ(dm_.ADOQuery.Field(0).AsInteger(), 4);
        const bool sound = path == path_;
        // FinishPageCheck gives the check's result at the end: true for the sound archive, which
        // stays connected, and false for the damaged copy, whose connection it closes.
        EXPECT_EQ(dm_.FinishPageCheck(), sound);
        EXPECT_EQ(dm_.ADOConnection.IsOpen(), sound);
    }
    EXPECT_EQ(FileBytes(damaged), before);
}

TEST_F(BazaDMTest, RunQueryReportsFailureAsFalse) {
    EXPECT_FALSE(dm_.RunQuery(QStringLiteral("select * from DOK_ITEMS"), true));  // not connected
    ASSERT_TRUE(dm_.Connect(path_));
    EXPECT_FALSE(dm_.RunQuery(QStringLiteral("select * from NO_SUCH_TABLE"), true));
    // A placeholder with no bound value fails as well and leaves the query outside the Browse
    // state.
    EXPECT_FALSE(dm_.RunQuery(QStringLiteral("select * from DOK_ITEMS where ID=?"), true));  // value missing
    EXPECT_FALSE(dm_.ADOQuery.GetState() == Dataset::State::Browse);

    // The third argument supplies the values for the ? placeholders; true is passed for the
    // selects that read rows and false for the deletes.
    ASSERT_TRUE(dm_.RunQuery(QStringLiteral("select Nazwa from DOK_ITEMS where ID=?"), true, {QStringLiteral("{D2}")}));
    EXPECT_EQ(dm_.ADOQuery.FieldByName(QStringLiteral("Nazwa")).AsString(), QStringLiteral("Faktura"));
    ASSERT_TRUE(dm_.RunQuery(QStringLiteral("delete  from DOK_ITEMS where ID=?"), false, {QStringLiteral("{D2}")}));
    EXPECT_EQ(dm_.ADOQuery.RowsAffected(), 1);
    // A delete that matches no row still returns true, and only RowsAffected tells the two runs
    // apart: 1 the first time, 0 once the row is gone.
    ASSERT_TRUE(dm_.RunQuery(QStringLiteral("delete  from DOK_ITEMS where ID=?"), false, {QStringLiteral("{D2}")}));
    EXPECT_EQ(dm_.ADOQuery.RowsAffected(), 0);
}

TEST_F(BazaDMTest, LoadDistinctValuesFillsTheSortedList) {
    ASSERT_TRUE(dm_.Connect(path_));
    SortedStringList places;
    // The stale entry is gone afterwards, which shows the list is cleared before the rows are
    // loaded.
    places.Add(QStringLiteral("stare"));
    dm_.LoadDistinctValues(places, QStringLiteral("select distinct DOK_MIEJSCE from DOK_ITEMS order by DOK_MIEJSCE"));
    // NULL reads as ""; "kraków" repeats "Kraków" apart from case and is not added again.
    EXPECT_EQ(places.Lines(), QStringList({"", "Gdańsk", "Kraków"}));
    // A query that fails leaves the list empty instead of keeping the previous values.
    dm_.LoadDistinctValues(places, QStringLiteral("select distinct NO_SUCH_COLUMN from DOK_ITEMS"));
    EXPECT_EQ(places.Count(), 0);
}

TEST_F(BazaDMTest, AskYesNoCancelAsksThroughTheUiService) {
    ScriptedUi& ui = InstallScriptedUi();
    // ScriptedUi hands out these answers in order and records each dialog shown; AskYesNoCancel
    // returns each answer unchanged.
    ui.answers = {1, 2, 0};
    EXPECT_EQ(dm_.AskYesNoCancel(QStringLiteral("Usunąć dokument?")), 1);
    EXPECT_EQ(dm_.AskYesNoCancel(QStringLiteral("Usunąć dokument?")), 2);
    EXPECT_EQ(dm_.AskYesNoCancel(QStringLiteral("Usunąć dokument?")), 0);
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("question"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Usunąć dokument?"));
    // AskYesNoCancel supplies the caption itself; the caller passes only the question.
    EXPECT_EQ(ui.shown[0].caption, QStringLiteral("Pytanie?"));
    TakeUi();
}

}  // namespace
