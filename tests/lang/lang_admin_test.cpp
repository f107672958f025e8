#include "lang/lang_admin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A program folder (ending in "/") with an optional LANG folder in it.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/");
    }

    void MakeLangFolder() { ASSERT_TRUE(QDir().mkpath(folder_ + QStringLiteral("LANG"))); }

    void WriteLangFile(const QString& code, const QByteArray& bytes) {
        MakeLangFolder();
        QFile file(folder_ + QStringLiteral("LANG/") + code + QStringLiteral(".txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray ReadLangFile(const QString& code) {
        QFile file(folder_ + QStringLiteral("LANG/") + code + QStringLiteral(".txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool LangFileExists(const QString& code) {
        return QFile::exists(folder_ + QStringLiteral("LANG/") + code + QStringLiteral(".txt"));
    }

    QTemporaryDir dir_;
    QString folder_;
    LANG_admin catalogue_;
};

TEST_F(CatalogueTest, PolishAnswersWithTheTextAndKeepsNoEntries) {
    EXPECT_EQ(catalogue_.Text("KOM", "Uwaga"), "Uwaga");
    EXPECT_EQ(catalogue_.Text("NIEUZYWANA", "Zażółć gęślą jaźń"), "Zażółć gęślą jaźń");
    EXPECT_EQ(catalogue_.Entries().Count(), 0);
}

// A text reworded after it was translated keeps its old wording as its key:
// Polish shows the new wording, a language file still translates the key,
// and a file without it gets the key with the new wording to translate.
TEST_F(CatalogueTest, ARewordedTextKeepsItsKeyForTranslations) {
    const QString key = QStringLiteral("Stary tekst"), polish = QStringLiteral("Nowy tekst.");
    EXPECT_EQ(catalogue_.Text("KOM", key, polish), polish);
    EXPECT_EQ(catalogue_.Entries().Count(), 0);

    WriteLangFile("EN", "KOM_Stary tekst=Old text translated\r\n");
    catalogue_.SetLanguage(folder_, "EN");
    EXPECT_EQ(catalogue_.Text("KOM", key, polish), "Old text translated");

    WriteLangFile("DE", "");
    catalogue_.SetLanguage(folder_, "DE");
    EXPECT_EQ(catalogue_.Text("KOM", key, polish), polish);
    EXPECT_EQ(catalogue_.Text("KOM", key, polish), "NEW_Nowy tekst.");
    catalogue_.SetLanguage(folder_, "PL");
    EXPECT_EQ(ReadLangFile("DE"), QByteArray("\xEF\xBB\xBFKOM_Stary tekst=NEW_Nowy tekst.\r\n"));
}

TEST_F(CatalogueTest, MissingTextIsPolishFirstThenMarkedAndWrittenOnSwitchBack) {
    MakeLangFolder();
    catalogue_.SetLanguage(folder_, "EN");
    EXPECT_EQ(catalogue_.Text("KOM", "Uwaga"), "Uwaga");
    EXPECT_EQ(catalogue_.Text("KOM", "Uwaga"), "NEW_Uwaga");
    EXPECT_EQ(catalogue_.Text("KOM", "Anuluj"), "Anuluj");

    catalogue_.SetLanguage(folder_, "PL");
    EXPECT_EQ(catalogue_.Entries().Count(), 0);
    EXPECT_EQ(ReadLangFile("EN"), QByteArray("\xEF\xBB\xBFKOM_Anuluj=NEW_Anuluj\r\nKOM_Uwaga=NEW_Uwaga\r\n"));
    EXPECT_EQ(catalogue_.Text("KOM", "Uwaga"), "Uwaga");
}

// A message sent on a thread of its own words its failure there while the
// windows look up their texts: every text each thread asked for is kept.
TEST_F(CatalogueTest, TextsLookedUpOnSeveralThreadsAtOnceAreAllKept) {
    MakeLangFolder();
    catalogue_.SetLanguage(folder_, "EN");
    constexpr int kThreads = 4;
    constexpr int kTexts = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kTexts; ++i) catalogue_.Text("KOM", QStringLiteral("Tekst %1 %2").arg(t).arg(i));
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(catalogue_.Entries().Count(), kThreads * kTexts);
    EXPECT_EQ(catalogue_.Text("KOM", "Tekst 3 499"), "NEW_Tekst 3 499");
}

TEST_F(CatalogueTest, WrittenFileReadsBackTheSameEntries) {
    MakeLangFolder();
    catalogue_.SetLanguage(folder_, "EN");
    catalogue_.Text("MF", "Dokumenty");
    catalogue_.Text("KOM_KAT", "Kategorie");
    catalogue_.SetLanguage(folder_, "EN");  // EN to EN: written, then read back
    EXPECT_EQ(catalogue_.Text("MF", "Dokumenty"), "NEW_Dokumenty");
    EXPECT_EQ(catalogue_.Text("KOM_KAT", "Kategorie"), "NEW_Kategorie");
    EXPECT_EQ(catalogue_.Entries().Count(), 2);
}

TEST_F(CatalogueTest, TranslationsAreFoundWithoutRegardToCaseAndDuplicatesDropped) {
    // No signature, mixed line ends, a duplicate differing only in case, a
    // line without "=", an empty translation and an unsorted order.
    WriteLangFile("EN",
                  "mf_DOKUMENTY=Documents\nKOM_Pytanie?=Question?\r"
                  "KOM_Pytanie=Ask\r\nMF_Dokumenty=documents\nbez znaku\nKOM_Pusty=\n");
    catalogue_.SetLanguage(folder_, "EN");
    EXPECT_EQ(catalogue_.Text("MF", "Dokumenty"), "Documents");
    EXPECT_EQ(catalogue_.Text("KOM", "Pytanie"), "Ask");
    EXPECT_EQ(catalogue_.Text("KOM", "Pytanie?"), "Question?");
    EXPECT_EQ(catalogue_.Text("KOM", "Pusty"), "");
    EXPECT_EQ(catalogue_.Text("bez znaku", ""), "");  // key "bez znaku_" is not held: added
    EXPECT_EQ(catalogue_.Entries().IndexOf("bez znaku"), 0);
    EXPECT_EQ(catalogue_.Entries().Count(), 6);
}

TEST_F(CatalogueTest, SignatureIsSkippedOnReading) {
    WriteLangFile("EN", "\xEF\xBB\xBFKOM_Żółty=Yellow\r\n");
    catalogue_.SetLanguage(folder_, "EN");
    EXPECT_EQ(catalogue_.Text("KOM", "Żółty"), "Yellow");
}

TEST_F(CatalogueTest, TextWithLineBreaksNeverMatchesAfterReadingBack) {
    MakeLangFolder();
    const QString text = QStringLiteral("Brak pliku na dysku:\n\n");
    catalogue_.SetLanguage(folder_, "EN");
    EXPECT_EQ(catalogue_.Text("KOM", text), text);
    EXPECT_EQ(catalogue_.Text("KOM", text), "NEW_" + text);
    catalogue_.SetLanguage(folder_, "EN");
    EXPECT_EQ(catalogue_.Text("KOM", text), text);  // the written entry was split over lines
}

TEST_F(CatalogueTest, WithoutLangFolderNothingIsWrittenAndEntriesAreDropped) {
    catalogue_.SetLanguage(folder_, "EN");
    catalogue_.Text("KOM", "Uwaga");
    catalogue_.SetLanguage(folder_, "PL");
    EXPECT_FALSE(QDir(folder_ + QStringLiteral("LANG")).exists());
    catalogue_.SetLanguage(folder_, "EN");
    EXPECT_EQ(catalogue_.Text("KOM", "Uwaga"), "Uwaga");
}

TEST_F(CatalogueTest, LowerCaseCodeIsAForeignLanguage) {
    WriteLangFile("pl", "KOM_Uwaga=Uwaga!\r\n");
    catalogue_.SetLanguage(folder_, "pl");
    EXPECT_EQ(catalogue_.Text("KOM", "Uwaga"), "Uwaga!");
}

TEST_F(CatalogueTest, SwitchingWritesTheLanguageLeftNotTheOneEntered) {
    MakeLangFolder();
    catalogue_.SetLanguage(folder_, "EN");
    catalogue_.Text("KOM", "Uwaga");
    catalogue_.SetLanguage(folder_, "DE");
    EXPECT_TRUE(LangFileExists("EN"));
    EXPECT_FALSE(LangFileExists("DE"));
}

}  // namespace
