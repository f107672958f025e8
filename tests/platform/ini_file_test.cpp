/*
 * Tests IniFile against a real file in a temporary folder, comparing its exact bytes after each
 * write. Reads of a missing file give the caller's default and create nothing. Each write rewrites
 * the file at once with LF line endings, keeps comments, order and the stored spelling of names,
 * and creates the file with mode 0600. Writes that cannot reach the file return false and leave
 * the file as it was.
 */
#include "platform/ini_file.h"

#include "support/file_mode_rights.h"
#include "support/private_home.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets its own QTemporaryDir, so dk.ini starts absent unless WriteRaw puts it there.
    QString Path() const { return Folder.filePath(QStringLiteral("dk.ini")); }

    QByteArray Raw() const { return ReadFileBytes(Path()); }
    void WriteRaw(const QByteArray& bytes) const { ASSERT_TRUE(WriteFileBytes(Path(), bytes)); }

    QTemporaryDir Folder;
};

// The reads come first and the file must still be missing afterwards, which shows that only a
// write creates it.
TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesItPrivate) {
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Baza", "Plik", "brak"), "brak");
    EXPECT_EQ(ini.ReadInteger("Poczta", "SMTPPort", 587), 587);
    EXPECT_TRUE(ini.ReadBool("Ogolne", "MaxStart", true));
    EXPECT_FALSE(QFileInfo::exists(Path()));

    ASSERT_TRUE(ini.WriteString("Baza", "Plik", "/dane/dokarium.dkf"));
    EXPECT_EQ(Raw(), "[Baza]\nPlik=/dane/dokarium.dkf\n");
    EXPECT_EQ(FileMode(Path()), 0600);
}

TEST_F(IniFileTest, EveryWriteReachesTheFileAtOnceKeepingOrderAndOtherLines) {
    // The CRLF endings here come back as LF in every later Raw, so the whole file is rewritten,
    // not only the changed line.
    WriteRaw("; notatka\r\n[Ogolne]\r\nMaxStart=1\r\nInny=x\r\n\r\n[Baza]\r\nPlik=a\r\n");
    IniFile ini(Path());

    ASSERT_TRUE(ini.WriteBool("Ogolne", "MaxStart", false));
    EXPECT_EQ(Raw(), "; notatka\n[Ogolne]\nMaxStart=0\nInny=x\n\n[Baza]\nPlik=a\n");

    // A new key goes at the end of its section, before the blank line.
    ASSERT_TRUE(ini.WriteString("Ogolne", "SprawdzNowaWersja", "1"));
    // The new key goes after Inny=x and before the blank line, so the blank line between sections
    // stays.
    EXPECT_EQ(Raw(), "; notatka\n[Ogolne]\nMaxStart=0\nInny=x\nSprawdzNowaWersja=1\n\n[Baza]\nPlik=a\n");

    // A new section goes at the end of the file.
    ASSERT_TRUE(ini.WriteInteger("Aktualizacja", "Sprawdz", 45000));
    // The appended section gets a blank line of its own before its header, which matches the
    // layout already in the file.
    EXPECT_EQ(Raw(),
              "; notatka\n[Ogolne]\nMaxStart=0\nInny=x\nSprawdzNowaWersja=1\n\n[Baza]\nPlik=a\n\n"
              "[Aktualizacja]\nSprawdz=45000\n");

    // A second object on the same file sees every write.
    EXPECT_EQ(IniFile(Path()).ReadInteger("Aktualizacja", "Sprawdz", 0), 45000);
}

TEST_F(IniFileTest, SectionAndKeyNamesMatchWithoutCaseAndValuesStandAsWritten) {
    // The names are stored in other cases than the ones the reads use, and the value has spaces on
    // both sides.
    WriteRaw("[POCZTA]\nsmtpserwer=  smtp.example.org \nPusty=\n");
    IniFile ini(Path());
    // Values are not trimmed, so both the leading and the trailing spaces come back.
    EXPECT_EQ(ini.ReadString("Poczta", "SMTPSerwer", "d"), "  smtp.example.org ");
    EXPECT_EQ(ini.ReadString("Poczta", "Pusty", "d"), "");  // present but empty: not the default

    ASSERT_TRUE(ini.WriteString("poczta", "SMTPSERWER", "smtp.example.com"));
    // Only the value changes. The stored [POCZTA] and smtpserwer keep their spelling, and the
    // other lines stay as they were.
    EXPECT_EQ(Raw(), "[POCZTA]\nsmtpserwer=smtp.example.com\nPusty=\n");
}

TEST_F(IniFileTest, TextsKeepPolishLettersAndLineBreaksNeverSplitALine) {
    IniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("Poczta", "SMTPOd", "Zażółć gęślą jaźń"));
    // This value carries CR, LF and a section header. If the value split the line, [Baza] would
    // become a real section and the read below would find Plik=x.
    ASSERT_TRUE(ini.WriteString("Poczta", "Zle", "a\r\n[Baza]\nPlik=x"));
    EXPECT_EQ(ini.ReadString("Poczta", "SMTPOd", ""), "Zażółć gęślą jaźń");
    EXPECT_EQ(ini.ReadString("Baza", "Plik", "brak"), "brak");
    // There are exactly three newlines, after [Poczta], after SMTPOd and after Zle, so the breaks
    // inside the value never reached the file.
    EXPECT_EQ(Raw().count('\n'), 3);
}

TEST_F(IniFileTest, ValuesAreReadBackWithAtMost2047Characters) {
    IniFile ini(Path());
    const QString longText(3000, QLatin1Char('x'));
    ASSERT_TRUE(ini.WriteString("Poczta", "MailTresc", longText));
    // The 3000 characters are written whole, but a read returns only the first 2047.
    EXPECT_EQ(ini.ReadString("Poczta", "MailTresc", "").size(), 2047);

    // A value of exactly 2047 characters is the longest that reads back unchanged.
    const QString exact(2047, QLatin1Char('y'));
    ASSERT_TRUE(ini.WriteString("Poczta", "MailTresc", exact));
    EXPECT_EQ(ini.ReadString("Poczta", "MailTresc", ""), exact);
}

TEST_F(IniFileTest, IntegersAndBooleansFallBackToTheDefaultWhenMalformed) {
    struct Case {
        const char* stored;
        int integer;   // read with default 587
        bool boolean;  // read with default true
    };
    // The integer column shows that a leading blank is accepted (" 25" gives 25), but trailing
    // text, a fraction, an empty value or a number beyond int range gives 587. The boolean column
    // shows that only "0" reads as false. Since the default is true, a malformed value and a
    // nonzero number look the same here.
    const Case cases[] = {
        {"465", 465, true}, {"0", 0, false},    {"2", 2, true},     {"-1", -1, true},
        {"abc", 587, true}, {"", 587, true},    {"12x", 587, true}, {"99999999999", 587, true},
        {" 25", 25, true},  {"1.5", 587, true},
    };
    IniFile ini(Path());
    for (const Case& c : cases) {
        ASSERT_TRUE(ini.WriteString("Poczta", "Wartosc", QString::fromUtf8(c.stored)));
        EXPECT_EQ(ini.ReadInteger("Poczta", "Wartosc", 587), c.integer) << c.stored;
        EXPECT_EQ(ini.ReadBool("Poczta", "Wartosc", true), c.boolean) << c.stored;
    }
    ASSERT_TRUE(ini.WriteBool("Poczta", "B", true));
    // WriteBool stores true as the text "1".
    EXPECT_EQ(ini.ReadString("Poczta", "B", ""), "1");
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenReportsFalseAndChangesNothing) {
    IniFile missingFolder(Folder.filePath(QStringLiteral("brak/dk.ini")));
    // The folder brak does not exist, so the write fails and nothing is created for the next read
    // to find.
    EXPECT_FALSE(missingFolder.WriteString("Baza", "Plik", "x"));
    EXPECT_EQ(missingFolder.ReadString("Baza", "Plik", "d"), "d");

    // The braces pass an empty QString as the path. This object also refuses writes and answers
    // every read with the default.
    IniFile noPath{QString()};
    EXPECT_FALSE(noPath.WriteString("Baza", "Plik", "x"));
    EXPECT_EQ(noPath.ReadString("Baza", "Plik", "d"), "d");
}

TEST_F(IniFileTest, AnExistingFileThatCannotBeReadIsNeverReplaced) {
    WriteRaw("[Baza]\nPlik=/dane/a.dkf\n");
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::WriteOwner));
    const FileModesBindRoot modesBind;
    // This confirms that the file really cannot be opened for reading. Without it, the check below
    // could pass even though the read had worked.
    ASSERT_FALSE(QFile(Path()).open(QIODevice::ReadOnly));
    IniFile unreadable(Path());
    // Rewriting a file it cannot read would replace the file with only the new key, so the write
    // fails instead.
    EXPECT_FALSE(unreadable.WriteString("Baza", "BackupFolder", "x"));
    // Read permission is restored first so that Raw can check that the original line is still
    // there unchanged.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(Raw(), "[Baza]\nPlik=/dane/a.dkf\n");
}

}  // namespace
