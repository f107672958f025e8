// Writes that fail — the archive's disk full, or the archive read-only —
// through the real windows: nothing the user believes saved is lost, and
// nothing is shown as saved that was not.
#include "data/archive_model.h"
#include "data/document.h"
#include "main_form_fixture.h"
#include "support/full_filesystem.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_image_tools.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

enum class Failure { FullDisk, ReadOnly };

class FailedWritesTest : public MainFormFixture, public ::testing::WithParamInterface<Failure> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        Archive = MakeArchive("archiwum.dkf",
                              "INSERT INTO DOK_ITEMS (ID, Nazwa, Data, Priorytet, Ulubione, WAZNOSC_TYP, DOKUMENTY)"
                              " VALUES ('{D1}', 'Umowa najmu', '05-01-2020', '1', 0, 0, '');",
                              Disk.Path());
        if (GetParam() == Failure::ReadOnly && Disk.Mounted()) {
            // A read-only archive is opened so; its attachment folder is there.
            ASSERT_TRUE(QDir().mkpath(Disk.Path() + "DK_Files"));
            Disk.MakeReadOnly();
        }
        StartWith(Archive);
        Files = gModel->FilesFolder;
    }

    // The archive's disk can take nothing more from now on.
    void Fail() {
        if (GetParam() == Failure::FullDisk)
            Disk.Fill();
        else if (!Disk.Mounted())
            Disk.MakeReadOnly();  // an injected failure: from now on
    }

    QStringList StoredFiles() const { return QDir(Files).entryList(QDir::Files); }

    // Why the archive refuses a save: a real full or read-only disk, or the
    // failure injected where no disk of the test's own can be mounted.
    QString ExpectedReason() const {
        if (!Disk.Mounted()) return "plik jest za duży";
        return GetParam() == Failure::FullDisk ? "brak miejsca na dysku" : "baza danych jest tylko do odczytu";
    }
    // Why a file cannot be copied into the archive's folder.
    QString ExpectedCopyReason() const {
        if (!Disk.Mounted()) return "plik jest za duży";
        return GetParam() == Failure::FullDisk ? "brak miejsca na dysku" : "dysk jest tylko do odczytu";
    }

    FullFilesystem Disk;
    QString Archive;
    QString Files;
};

TEST_P(FailedWritesTest, ARefusedSaveChangesNothingListedAndKeepsTheInput) {
    Select({"Umowa najmu"});
    Scripted->OnModal<TDokariumItemForm>([this](TDokariumItemForm& editor) {
        editor.AdvEditNazwa->setPlainText("Umowa najmu lokalu");
        Fail();
        QTest::mouseClick(editor.ButtonZapisz, Qt::LeftButton);

        EXPECT_TRUE(editor.isVisible());
        EXPECT_FALSE(editor.Saved);
        EXPECT_EQ(editor.AdvEditNazwa->toPlainText(), "Umowa najmu lokalu");
        EXPECT_TRUE(editor.ButtonZapisz->isEnabled());
        EXPECT_EQ(gModel->Documents.FindById("{D1}")->Name, "Umowa najmu");
        EXPECT_EQ(Names(), QStringList{"Umowa najmu"});

        if (GetParam() == Failure::FullDisk) {
            // Room again: the same input goes through.
            Disk.Release();
            QTest::mouseClick(editor.ButtonZapiszZamknij, Qt::LeftButton);
        } else {
            Scripted->answers.push_back(2);  // leave without saving
            editor.ButtonZamknij->click();
        }
    });
    Form->SpeedButtonEdytuj->click();

    // The reason in Polish, never SQLite's words or its statement.
    EXPECT_EQ(Scripted->Messages(),
              QStringList{"Wystąpił błąd podczas zapisu do bazy danych (" + ExpectedReason() + ")"});
    const QString stored = GetParam() == Failure::FullDisk ? "Umowa najmu lokalu" : "Umowa najmu";
    EXPECT_EQ(QueryFile(Archive, "select Nazwa from DOK_ITEMS"), QList<QVariantList>({{stored}}));
    EXPECT_EQ(Names(), QStringList{stored});
}

TEST_P(FailedWritesTest, AFileThatCannotBeCopiedIsNotAddedAndTheUserIsToldWhichAndWhy) {
    const QString pdf = SourceFile("umowa.pdf");
    const QString png = SourceFile("skan.png");
    const auto toldAbout = [this](const QString& path) {
        return Scripted->Messages().size() == 1 &&
               Scripted->Messages()[0] ==
                   "Nie można skopiować pliku do archiwum:\n\n" + path + " (" + ExpectedCopyReason() + ")";
    };
    Select({"Umowa najmu"});
    Scripted->OnModal<TDokariumItemForm>([&](TDokariumItemForm& editor) {
        Fail();
        Scripted->files.push_back({pdf});
        editor.SpeedButtonDokDodaj->click();
        EXPECT_TRUE(toldAbout(pdf)) << Scripted->Messages().join('|').toStdString();
        Scripted->shown.clear();

        Scripted->files.push_back({png});
        editor.SpeedButton13->click();  // photos "Dodaj"
        EXPECT_TRUE(toldAbout(png)) << Scripted->Messages().join('|').toStdString();
        Scripted->shown.clear();

        DropFiles(editor.AdvListViewDokumenty->viewport(), {pdf});
        EXPECT_TRUE(toldAbout(pdf)) << Scripted->Messages().join('|').toStdString();
        Scripted->shown.clear();

        EXPECT_EQ(editor.Files.Count() + editor.Photos.Count(), 0);
        EXPECT_FALSE(editor.Modified);
        editor.ButtonZamknij->click();
    });
    Form->SpeedButtonEdytuj->click();

    // Dropped on the list: no document for a file that is not there.
    DropFiles(Form->ListViewItems->viewport(), {pdf});
    EXPECT_TRUE(toldAbout(pdf)) << Scripted->Messages().join('|').toStdString();
    Disk.Release();
    EXPECT_EQ(Names(), QStringList{"Umowa najmu"});
    EXPECT_EQ(QueryFile(Archive, "select count(*) from DOK_ITEMS"), QList<QVariantList>({{qint64(1)}}));
    EXPECT_TRUE(StoredFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedWritesTest, ::testing::Values(Failure::FullDisk, Failure::ReadOnly),
                         [](const ::testing::TestParamInfo<Failure>& info) {
                             return info.param == Failure::FullDisk ? "FullDisk" : "ReadOnly";
                         });

}  // namespace
