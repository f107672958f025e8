/*
 * Checks the database's LIKE on Polish and other non-ASCII text, using a table T of five rows, one
 * of them NULL. The helpers bind text, pattern and escape as parameters to a one-column select and
 * read the result as 1, 0 or -1 for NULL, or they collect the ID column row by row. A single
 * Dataset runs every query. This lets the last test check that binding a new pattern to the same
 * statement does not keep matching with the earlier one.
 */
#include "platform/database_error.h"
#include "platform/dataset.h"
#include "platform/sqlite_connection.h"
#include "support/sqlite_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UnicodeLike : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.path() + QStringLiteral("/like.dkf");
        // Row 4 has a NULL NAME and row 5 holds a literal "%". The NULL and wildcard cases below
        // rely on both.
        CreateDatabaseFile(path_, QStringLiteral("CREATE TABLE T (ID INTEGER, NAME TEXT);"
                                                 "INSERT INTO T VALUES (1, 'Faktura za prąd'), (2, 'ŻÓŁW'),"
                                                 " (3, 'umowa najmu'), (4, NULL), (5, '100% zwrotu');"));
        ASSERT_TRUE(connection_.Open(path_));
    }

    // 1 or 0, or -1 for NULL.
    int Like(const QVariant& text, const QVariant& pattern) {
        // Text and pattern go in as bound parameters, so quotes and wildcards in them need no SQL
        // escaping.
        query_.Open(QStringLiteral("select ? like ?"), {text, pattern});
        const DatasetField result = query_.Field(0);
        return result.IsNull() ? -1 : result.AsInteger();
    }

    int LikeEscape(const QString& text, const QString& pattern, const QVariant& escape) {
        query_.Open(QStringLiteral("select ? like ? escape ?"), {text, pattern, escape});
        const DatasetField result = query_.Field(0);
        return result.IsNull() ? -1 : result.AsInteger();
    }

    QList<int> Ids(const QString& sql, const QVariantList& params) {
        QList<int> ids;
        query_.Open(sql, params);
        // The field is fetched once before the loop, and the loop relies on it showing the current
        // row after each Next().
        const DatasetField id = query_.FieldByName(QStringLiteral("ID"));
        for (; !query_.Eof(); query_.Next()) ids << id.AsInteger();
        return ids;
    }

    QTemporaryDir dir_;
    QString path_;
    SqliteConnection connection_;
    // Declared after connection_, so the connection exists before the Dataset is built from it and
    // is destroyed after it.
    Dataset query_{connection_};
};

TEST_F(UnicodeLike, IgnoresCaseOfEveryLetterAndKeepsWildcards) {
    struct Case {
        const char* text;
        const char* pattern;
        int expected;
    };
    // The cases cover case folding of capitals with diacritics, counting "_" by character rather
    // than by byte, backtracking over "%", and characters such as "[", "." and quotes that match
    // only themselves.
    const Case cases[] = {
        {"ŻÓŁW", "żółw", 1},
        {"żółw", "ŻÓŁW", 1},
        {"Zażółć gęślą jaźń", "%GĘŚLĄ%", 1},
        {"ĄĆĘŁŃÓŚŹŻ", "ąćęłńóśźż", 1},
        {"ż", "z", 0},  // a letter with a diacritic is another letter
        {"Faktura", "f_ktura", 1},
        {"Fąktura", "f_ktura", 1},  // "_" takes one character, not one byte
        {"Faktura", "f__ktura", 0},
        {"Faktura", "%", 1},
        {"", "%", 1},
        {"", "", 1},
        {"a", "", 0},
        {"abc", "a%c", 1},
        {"abcbc", "%bc", 1},
        {"abcbd", "%bc", 0},
        {"mississippi", "%iss%ppi", 1},
        {"100% zwrotu", "100%", 1},
        {"[2016]", "[2016]", 1},  // "[" is an ordinary character
        {"2", "[2016]", 0},
        {"a.b*c?d", "a.b*c?d", 1},
        {"apostrof ' i \" cudzysłów", "%' i \"%", 1},
        {"\u212A", "k", 1},       // the Kelvin sign folds to an ASCII letter
        {"x\u212Ay", "%KY", 1},
        {"ab", "abc", 0},
        {"abc", "ab", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.expected)
            << c.text << " LIKE " << c.pattern;
}

TEST_F(UnicodeLike, NullGivesNull) {
    EXPECT_EQ(Like(QVariant(), QStringLiteral("%")), -1);
    EXPECT_EQ(Like(QStringLiteral("a"), QVariant()), -1);
    // A NULL column is selected neither by LIKE nor by NOT LIKE.
    EXPECT_EQ(Ids(QStringLiteral("select ID from T where NAME not like ? order by ID"), {QStringLiteral("%a%")}),
              QList<int>({2, 5}));
}

TEST_F(UnicodeLike, EscapeMakesWildcardsLiteral) {
    // With "\" as the escape, "100\%%" means a literal "100%" followed by anything. That is why
    // "1000 zwrotu" fails at its fourth character.
    EXPECT_EQ(LikeEscape(QStringLiteral("100% zwrotu"), QStringLiteral("100\\%%"), QStringLiteral("\\")), 1);
    EXPECT_EQ(LikeEscape(QStringLiteral("1000 zwrotu"), QStringLiteral("100\\%%"), QStringLiteral("\\")), 0);
    EXPECT_EQ(LikeEscape(QStringLiteral("a_b"), QStringLiteral("a!_b"), QStringLiteral("!")), 1);
    EXPECT_EQ(LikeEscape(QStringLiteral("axb"), QStringLiteral("a!_b"), QStringLiteral("!")), 0);
    EXPECT_EQ(LikeEscape(QStringLiteral("Ą%"), QStringLiteral("ąŁ%"), QStringLiteral("Ł")),
              1);  // a Polish escape character
    // A trailing escape character with nothing after it makes the pattern match nothing here, not
    // even the same text.
    EXPECT_EQ(LikeEscape(QStringLiteral("ab!"), QStringLiteral("ab!"), QStringLiteral("!")), 0);  // nothing to escape
    EXPECT_EQ(LikeEscape(QStringLiteral("a"), QStringLiteral("a"), QVariant()), -1);
    // An escape of two characters makes the statement fail, and the failure reaches the test as
    // DatabaseError.
    EXPECT_THROW(LikeEscape(QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("ab")), DatabaseError);
}

TEST_F(UnicodeLike, PatternChangesBetweenRunsOfOneStatement) {
    // The same prepared statement run again with another pattern must not
    // match with the pattern of the run before.
    const QString sql = QStringLiteral("select ID from T where NAME like ? order by ID");
    // Only row 2 matches, because its "Ó" folds to "ó".
    EXPECT_EQ(Ids(sql, {QStringLiteral("%ó%")}), QList<int>({2}));
    // "%A%" matches rows 1 and 3 through their lower-case "a". If the earlier "%ó%" were still in
    // use, row 2 would appear instead.
    EXPECT_EQ(Ids(sql, {QStringLiteral("%A%")}), QList<int>({1, 3}));
    EXPECT_EQ(Ids(sql, {QStringLiteral("%ZWROT%")}), QList<int>({5}));
    // A pattern taken from a column changes from row to row.
    EXPECT_EQ(Ids(QStringLiteral("select ID from T where ? like NAME order by ID"), {QStringLiteral("żółw")}),
              QList<int>({2}));
}

}  // namespace
