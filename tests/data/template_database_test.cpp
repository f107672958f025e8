/*
 * Checks the template database file in the build's binary folder. It must hold exactly four tables
 * whose columns match the listed names in declared order. A copy of it must connect through
 * TBazaDM without a single byte of the file changing.
 */
#include "data/baza_dm.h"
#include "support/sqlite_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The build-folder macro and the file name are joined as adjacent string literals at compile time.
const QString kTemplate = QStringLiteral(DOKARIUM_BIN_DIR "baza.temp");

// TableColumns returns the columns in declared order, so each list fixes both the set of columns
// and their order. The count from sqlite_master rules out any fifth table.
TEST(TemplateDatabase, HoldsTheFourTablesWithEveryColumn) {
    ASSERT_TRUE(QFile::exists(kTemplate));
    EXPECT_EQ(TableColumns(kTemplate, QStringLiteral("DOK_ITEMS")),
              QStringList({"ID",          "DATE_INSERT",   "Nazwa",           "Data",         "Priorytet",
                           "Kat1",        "Kat2",          "Ulubione",        "DOK_NUMER",    "DOK_DATA",
                           "DOK_MIEJSCE", "DOK_WYSTAWCA",  "WAZNOSC_TYP",     "WAZNOSC_DATA", "TAGI",
                           "WL_UWAGI",    "WLPOLE1_L",     "WLPOLE2_L",       "WLPOLE3_L",    "WLPOLE4_L",
                           "WLPOLE5_L",   "WLPOLE1_V",     "WLPOLE2_V",       "WLPOLE3_V",    "WLPOLE4_V",
                           "WLPOLE5_V",   "DOTYCZY_OSOBY", "DOTYCZY_OBIEKTY", "DOKUMENTY",    "ZDJECIE_DOM"}));
    EXPECT_EQ(TableColumns(kTemplate, QStringLiteral("DOK_OSOBY")),
              QStringList({"ID",        "IMIE",      "NAZWISKO",  "FIRMA_NAZWA", "TELEFON",   "MAIL",
                           "FIRMA",     "WWW",       "NOTATKI",   "ADRES",       "OPIS",      "WLPOLE1_L",
                           "WLPOLE2_L", "WLPOLE3_L", "WLPOLE4_L", "WLPOLE5_L",   "WLPOLE1_V", "WLPOLE2_V",
                           "WLPOLE3_V", "WLPOLE4_V", "WLPOLE5_V", "ZDJECIE"}));
    EXPECT_EQ(TableColumns(kTemplate, QStringLiteral("DOK_OBIEKTY")),
              QStringList({"ID", "NAZWA", "TYP", "NOTATKI", "ADRES", "ZDJECIE", "NUMER_IDENT"}));
    EXPECT_EQ(TableColumns(kTemplate, QStringLiteral("DOK_KATEGORIE")),
              QStringList({"ID", "NAZWA", "SLOWA_KLUCZOWE", "ATRYBUTY", "STATUS"}));
    // SQLite's count comes back as one row holding a 64-bit integer.
    EXPECT_EQ(QueryFile(kTemplate, QStringLiteral("select count(*) from sqlite_master where type='table'")),
              QList<QVariantList>({{qint64(4)}}));
}

// Comparing the file's bytes before and after Connect shows that connecting wrote nothing, so no
// upgrade step ran on the template.
TEST(TemplateDatabase, ACopyConnectsAndNeedsNoUpgrade) {
    QTemporaryDir dir;
    const QString copy = dir.path() + QStringLiteral("/nowa.dkf");
    ASSERT_TRUE(QFile::copy(kTemplate, copy));
    const QByteArray bytes = FileBytes(copy);
    TBazaDM dm;
    ASSERT_TRUE(dm.Connect(copy));
    EXPECT_EQ(FileBytes(copy), bytes);
}

}  // namespace
