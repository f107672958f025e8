/*
 * Exercises Dataset against a real SQLite file through SqliteConnection. A write is begun with
 * Insert or Edit, filled with the SetAs and SetNull calls, and sent with Post. Open runs a select
 * with bound values and ExecSQL runs other statements, and both report RowsAffected. Fields got
 * once with FieldByName keep reading whichever row the dataset is on as Next moves it. Results are
 * cross-checked through QueryFile, which reads the file on its own, so the tests see what was
 * stored rather than what Dataset remembers.
 */
#include "platform/dataset.h"
#include "platform/database_error.h"
#include "platform/dates.h"
#include "platform/sqlite_connection.h"
#include "platform/text_pool.h"
#include "support/sqlite_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory holding a DOK table whose Priorytet and WAZNOSC_DATA
// columns are TEXT, so the tests can see how a number and a date are written as text.
class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.path() + QStringLiteral("/data.dkf");
        CreateDatabaseFile(path_, QStringLiteral("CREATE TABLE DOK (ID TEXT PRIMARY KEY, Nazwa TEXT, Priorytet TEXT,"
                                                 " Ulubione INTEGER, WAZNOSC_DATA TEXT, DOTYCZY_OSOBY TEXT);"));
        ASSERT_TRUE(connection_.Open(path_));
    }

    // Reads the named columns of every DOK row in ascending ID order through QueryFile rather than
    // the fixture's connection.
    QList<QVariantList> Stored(const QString& columns) {
        return QueryFile(path_, QStringLiteral("select %1 from DOK order by ID").arg(columns));
    }

    QTemporaryDir dir_;
    QString path_;
    SqliteConnection connection_;
    // Declared after connection_, so the connection exists when the dataset is built on it, and it
    // outlives the dataset because members are destroyed in reverse order.
    Dataset query_{connection_};
};

TEST_F(DatasetTest, TextsAreStoredAndReadBackUnchanged) {
    const QStringList texts = {
        QStringLiteral("O'Brien's \"umowa\""),
        QStringLiteral("100% _zwrotu_ [x]"),
        QStringLiteral("Zażółć gęślą jaźń ŻÓŁW"),
        QStringLiteral("'); DROP TABLE DOK; --"),
        QStringLiteral("wiersz 1\nwiersz 2\ttab"),
        QString(),  // the empty text stays a text, not NULL
    };
    // Each row is one Insert, one key, one Nazwa and one Post, and a RowsAffected of 1 confirms
    // that Post wrote exactly the pending row.
    for (int i = 0; i < texts.size(); ++i) {
        query_.Insert(QStringLiteral("DOK"));
        query_.SetAsString(QStringLiteral("ID"), QString::number(i));
        query_.SetAsString(QStringLiteral("Nazwa"), texts[i]);
        query_.Post();
        EXPECT_EQ(query_.RowsAffected(), 1);
    }
    const QList<QVariantList> rows = Stored(QStringLiteral("Nazwa"));
    ASSERT_EQ(rows.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // Checked on the stored value itself: the column holds text, and a null QString comes back
        // as "".
        EXPECT_EQ(rows[i][0].typeId(), QMetaType::QString) << i;
        EXPECT_EQ(rows[i][0].toString(), texts[i].isNull() ? QStringLiteral("") : texts[i]);
        // Selected by the bound text itself, and read back through the dataset.
        query_.Open(QStringLiteral("select Nazwa from DOK where Nazwa=?"), {texts[i]});
        ASSERT_FALSE(query_.Eof()) << i;
        EXPECT_EQ(query_.FieldByName(QStringLiteral("Nazwa")).AsString(), rows[i][0].toString());
    }
    // The quotes in this value are bound as data and are not part of the SQL, so the whole text is
    // compared against ID and matches no row.
    query_.Open(QStringLiteral("select * from DOK where ID=?"), {QStringLiteral("x' or '1'='1")});
    EXPECT_TRUE(query_.IsEmpty());
}

TEST_F(DatasetTest, NullDatesAndNumbers) {
    // Row {A} sets every column, while row {B} sets only its key, so its other columns stay NULL.
    query_.Insert(QStringLiteral("DOK"));
    query_.SetAsString(QStringLiteral("ID"), QStringLiteral("{A}"));
    query_.SetAsString(QStringLiteral("Priorytet"), QStringLiteral("2"));
    query_.SetAsInteger(QStringLiteral("Ulubione"), 1);
    // DateToDays gives 42434 for 2016-03-05, and the value is stored as the ISO text "2016-03-05"
    // checked below.
    query_.SetAsDateTime(QStringLiteral("WAZNOSC_DATA"), DateToDays(QDate(2016, 3, 5)));
    query_.SetNull(QStringLiteral("DOTYCZY_OSOBY"));
    query_.Post();
    query_.Insert(QStringLiteral("DOK"));
    query_.SetAsString(QStringLiteral("ID"), QStringLiteral("{B}"));
    query_.Post();

    const QList<QVariantList> rows = Stored(QStringLiteral("Priorytet, Ulubione, WAZNOSC_DATA, DOTYCZY_OSOBY"));
    ASSERT_EQ(rows.size(), 2);
    // Ulubione comes back as qint64 1 because it was set as an integer, while Priorytet stays the
    // text "2" as it was given.
    EXPECT_EQ(rows[0], QVariantList({QStringLiteral("2"), qint64(1), QStringLiteral("2016-03-05"), QVariant()}));

    query_.Open(QStringLiteral("select * from DOK order by ID"));
    // Fields are looked up once, and each call below reads the row the dataset is on at that
    // moment, so the same objects serve row {A}, row {B} and the position past the end.
    const DatasetField priority = query_.FieldByName(QStringLiteral("Priorytet"));
    const DatasetField favourite = query_.FieldByName(QStringLiteral("ulubione"));  // letter case ignored
    const DatasetField validity = query_.FieldByName(QStringLiteral("WAZNOSC_DATA"));
    const DatasetField persons = query_.FieldByName(QStringLiteral("DOTYCZY_OSOBY"));
    EXPECT_EQ(priority.AsInteger(), 2);
    EXPECT_EQ(favourite.AsInteger(), 1);
    // 42434.0 is the day count of 2016-03-05 taken from the stored text, with no time part.
    EXPECT_EQ(validity.AsDateTime(), 42434.0);
    EXPECT_TRUE(persons.IsNull());
    EXPECT_EQ(persons.AsString(), QString());
    query_.Next();
    EXPECT_TRUE(validity.IsNull());  // never set: NULL reads as 0 and ""
    EXPECT_EQ(validity.AsDateTime(), 0.0);
    EXPECT_EQ(priority.AsInteger(), 0);
    EXPECT_EQ(priority.AsString(), QString());
    // Past the last row a field reads as empty text rather than throwing.
    query_.Next();
    EXPECT_TRUE(query_.Eof());
    EXPECT_EQ(priority.AsString(), QString());
}

TEST_F(DatasetTest, ValuesThatDoNotConvertThrow) {
    // The connection is closed before the file at path_ is created again with this table, and then
    // it is reopened on the new file.
    connection_.Close();
    // Row 1 converts (' 7 ' to 7, noon to a day count). Row 2 holds a non-number and a
    // day-month-year date, row 3 an empty number and an impossible date, and row 4 an eleven-digit
    // number and an empty date.
    CreateDatabaseFile(path_, QStringLiteral("CREATE TABLE DOK (ID TEXT, P TEXT, D TEXT);"
                                             "INSERT INTO DOK VALUES ('1', ' 7 ', '2016-03-05 12:00:00'),"
                                             " ('2', 'x', '05-03-2016'), ('3', '', '2016-02-30'),"
                                             " ('4', '99999999999', '');"));
    ASSERT_TRUE(connection_.Open(path_));
    query_.Open(QStringLiteral("select * from DOK order by ID"));
    const DatasetField p = query_.FieldByName(QStringLiteral("P"));
    const DatasetField d = query_.FieldByName(QStringLiteral("D"));
    EXPECT_EQ(p.AsInteger(), 7);
    // Noon adds half a day: 42434 plus 0.5.
    EXPECT_EQ(d.AsDateTime(), 42434.5);
    query_.Next();
    EXPECT_THROW(p.AsInteger(), DatabaseError);
    EXPECT_THROW(d.AsDateTime(), DatabaseError);
    query_.Next();
    EXPECT_THROW(p.AsInteger(), DatabaseError);
    EXPECT_THROW(d.AsDateTime(), DatabaseError);
    query_.Next();
    EXPECT_THROW(p.AsInteger(), DatabaseError);
    // An empty date reads as 0.0, while the empty number of row 3 threw, so the two conversions
    // treat "" differently.
    EXPECT_EQ(d.AsDateTime(), 0.0);
    EXPECT_THROW(query_.FieldByName(QStringLiteral("MISSING")), DatabaseError);
    query_.Open(QStringLiteral("select * from DOK"));
    EXPECT_THROW(p.AsString(), DatabaseError);  // a field of the select before
}

TEST_F(DatasetTest, EditChangesTheKeyedRowOnly) {
    for (const QString& id : {QStringLiteral("{A}"), QStringLiteral("{B}")}) {
        query_.Insert(QStringLiteral("DOK"));
        query_.SetAsString(QStringLiteral("ID"), id);
        query_.SetAsString(QStringLiteral("Nazwa"), QStringLiteral("stara"));
        query_.SetAsString(QStringLiteral("DOTYCZY_OSOBY"), QStringLiteral("{P},"));
        query_.Post();
    }
    query_.Open(QStringLiteral("select * from DOK where ID=?"), {QStringLiteral("{B}")});
    ASSERT_FALSE(query_.IsEmpty());
    // Edit takes the table, the key column and the key value, and Post then updates only the row
    // whose key matches, leaving {A} as it was.
    query_.Edit(QStringLiteral("DOK"), QStringLiteral("ID"), QStringLiteral("{B}"));
    query_.SetAsString(QStringLiteral("Nazwa"), QStringLiteral("nowa"));
    query_.SetNull(QStringLiteral("DOTYCZY_OSOBY"));
    query_.Post();
    EXPECT_EQ(query_.RowsAffected(), 1);
    EXPECT_EQ(Stored(QStringLiteral("ID, Nazwa, DOTYCZY_OSOBY")),
              QList<QVariantList>({{QStringLiteral("{A}"), QStringLiteral("stara"), QStringLiteral("{P},")},
                                   {QStringLiteral("{B}"), QStringLiteral("nowa"), QVariant()}}));

    // A key that matches nothing is not an error: Post succeeds and reports 0 rows.
    query_.Edit(QStringLiteral("DOK"), QStringLiteral("ID"), QStringLiteral("{gone}"));
    query_.SetAsString(QStringLiteral("Nazwa"), QStringLiteral("x"));
    query_.Post();
    EXPECT_EQ(query_.RowsAffected(), 0);

    // ExecSQL also reports the rows it changed: the first delete removes {A}, and the repeat finds
    // nothing.
    query_.ExecSQL(QStringLiteral("delete from DOK where ID=?"), {QStringLiteral("{A}")});
    EXPECT_EQ(query_.RowsAffected(), 1);
    query_.ExecSQL(QStringLiteral("delete from DOK where ID=?"), {QStringLiteral("{A}")});
    EXPECT_EQ(query_.RowsAffected(), 0);

    EXPECT_THROW(query_.SetAsString(QStringLiteral("Nazwa"), QStringLiteral("x")), DatabaseError);  // no Insert/Edit
    query_.Insert(QStringLiteral("DOK"));
    // The setter accepts an unknown column and only Post fails on it; the count of 1 afterwards
    // shows that nothing was written.
    query_.SetAsString(QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("x"));
    EXPECT_THROW(query_.Post(), DatabaseError);
    EXPECT_EQ(Stored(QStringLiteral("count(*)")), QList<QVariantList>({{qint64(1)}}));
}

TEST_F(DatasetTest, ARepeatedStatementSeesTheSchemaAsItIsNow) {
    const QString sql = QStringLiteral("select * from DOK where ID=?");
    query_.Open(sql, {QStringLiteral("1")});
    EXPECT_THROW(query_.FieldByName(QStringLiteral("DATE_INSERT")), DatabaseError);
    // ALTER TABLE changes no rows, so RowsAffected is 0.
    query_.ExecSQL(QStringLiteral("ALTER TABLE DOK ADD COLUMN DATE_INSERT TEXT"));
    EXPECT_EQ(query_.RowsAffected(), 0);
    // The same SQL text, opened again, lists the new column, so column lookup follows the schema
    // as it is after the change.
    query_.Open(sql, {QStringLiteral("1")});
    EXPECT_NO_THROW(query_.FieldByName(QStringLiteral("DATE_INSERT")));
}

TEST_F(DatasetTest, TwoDatasetsRunningOneStatementKeepTheirOwnRows) {
    for (int i = 0; i < 3; ++i) {
        query_.Insert(QStringLiteral("DOK"));
        query_.SetAsString(QStringLiteral("ID"), QString::number(i));
        query_.Post();
    }
    const QString sql = QStringLiteral("select ID from DOK order by ID");
    Dataset other(connection_);
    query_.Open(sql);
    query_.Next();
    // other starts on row 0 while query_ stays on row 1, so opening the same statement text in a
    // second dataset does not move the first one's position.
    other.Open(sql);
    EXPECT_EQ(query_.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("1"));
    EXPECT_EQ(other.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("0"));
}

TEST_F(DatasetTest, SharedAndReusedReadsGiveTheSameTexts) {
    const QString longText = QStringLiteral("Zażółć gęślą jaźń ").repeated(20);
    query_.Insert(QStringLiteral("DOK"));
    query_.SetAsString(QStringLiteral("ID"), QStringLiteral("1"));
    query_.SetAsString(QStringLiteral("Nazwa"), longText);
    query_.SetAsInteger(QStringLiteral("Ulubione"), 7);
    query_.Post();
    for (const char* id : {"2", "3"}) {
        query_.Insert(QStringLiteral("DOK"));
        query_.SetAsString(QStringLiteral("ID"), QString::fromLatin1(id));
        query_.SetAsString(QStringLiteral("Nazwa"), QStringLiteral("Łódź"));
        query_.Post();
    }
    query_.Insert(QStringLiteral("DOK"));
    query_.SetAsString(QStringLiteral("ID"), QStringLiteral("4"));
    query_.Post();

    query_.Open(QStringLiteral("select Nazwa, Ulubione from DOK order by ID"));
    const DatasetField name = query_.FieldByName(QStringLiteral("Nazwa"));
    const DatasetField favourite = query_.FieldByName(QStringLiteral("Ulubione"));
    // AsString(pool) returns texts kept by the pool, and ReadString writes into the caller's
    // reused string; both must match a plain read, including the null text of row 4.
    TextPool pool;
    QString reused;
    QStringList pooled, read;
    std::vector<const QChar*> data;
    for (; !query_.Eof(); query_.Next()) {
        pooled << name.AsString(pool);
        data.push_back(pooled.back().constData());
        name.ReadString(reused);
        read << reused;
        // For the integer column the pooled read must give the same text as the plain one.
        EXPECT_EQ(favourite.AsString(pool), favourite.AsString());
    }
    const QStringList expected = {longText, QStringLiteral("Łódź"), QStringLiteral("Łódź"), QString()};
    EXPECT_EQ(pooled, expected);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(data[1], data[2]);  // one text for the repeated value
}

}  // namespace
