/*
 * Tests the database chooser dialog, which offers two sides picked by radio buttons: create a new
 * archive from the template at the path in AdvEditBazaDanych, or open the file named in
 * AdvEditIstniejaca. Every showing resets Outcome to -1 and DatabasePath to empty. Button4 acts on
 * the selected side, setting Outcome to 1 when the file is there afterwards and 2 when a file to
 * open is missing; Button1 or closing the frame leaves -1. File work happens in a fresh temporary
 * folder, and file dialogs and messages go through the fixture's scripted UI.
 */
#include "windows/form_zmiana_bazy_danych.h"

#include "data/program_settings.h"
#include "support/gui/program_fixture.h"
#include "support/private_home.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Form = TFormZmianaBazyDanych;

class FormZmianaBazyDanychTest : public ProgramFixture {
protected:
    // The version string goes into the window title. gTemplateDatabasePath must name the template
    // file in the build's bin folder, since creating an archive copies its bytes; the ASSERT stops
    // the test when that file is absent.
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(Folder.isValid());
        gProgramVersion = "1.1.2.0";
        gTemplateDatabasePath = QStringLiteral(DOKARIUM_BIN_DIR) + "baza.temp";
        ASSERT_TRUE(QFile::exists(gTemplateDatabasePath));
    }

    // One modal run of the chooser with the handler acting on it.
    void Run(std::function<void(Form&)> handler) {
        Scripted->OnModal<Form>(std::move(handler));
        // The modal result is dropped; tests read Outcome and DatabasePath off the form instead.
        ui().RunModal(FormZmianaBazyDanych);
    }

    // Joins a name onto the temporary folder with '/'. QTemporaryDir removes the folder with the
    // fixture.
    QString PathIn(const QString& name) const { return Folder.path() + "/" + name; }

    QTemporaryDir Folder;
};

TEST_F(FormZmianaBazyDanychTest, ActivationStartsWithNoChoiceAndEnablesTheSelectedSide) {
    // Stale values set before the run must be cleared when the dialog is shown, which the handler
    // checks first.
    FormZmianaBazyDanych->Outcome = 1;
    FormZmianaBazyDanych->DatabasePath = "/stare.dkf";
    Run([](Form& form) {
        EXPECT_EQ(form.windowTitle(), "Dokarium - v.1.1.2.0");
        EXPECT_EQ(form.Outcome, -1);
        EXPECT_EQ(form.DatabasePath, "");
        EXPECT_TRUE(form.AdvOfficeRadioButtonDomyslna->isChecked());
        EXPECT_TRUE(form.AdvEditBazaDanych->isEnabled());
        EXPECT_TRUE(form.SpeedButtonZmien->isEnabled());
        EXPECT_FALSE(form.AdvEditIstniejaca->isEnabled());
        EXPECT_FALSE(form.SpeedButtonWybierz->isEnabled());

        // Choosing the open side disables the new-archive edit and SpeedButtonZmien and enables
        // AdvEditIstniejaca and SpeedButtonWybierz.
        form.AdvOfficeRadioButtonOtworz->click();
        EXPECT_FALSE(form.AdvEditBazaDanych->isEnabled());
        EXPECT_FALSE(form.SpeedButtonZmien->isEnabled());
        EXPECT_TRUE(form.AdvEditIstniejaca->isEnabled());
        EXPECT_TRUE(form.SpeedButtonWybierz->isEnabled());
        form.Button1->click();  // "Zamknij": the user gives up
    });
    EXPECT_EQ(FormZmianaBazyDanych->Outcome, -1);

    // The next showing keeps the chosen side.
    Run([](Form& form) {
        EXPECT_TRUE(form.AdvOfficeRadioButtonOtworz->isChecked());
        EXPECT_TRUE(form.AdvEditIstniejaca->isEnabled());
    });
    EXPECT_EQ(FormZmianaBazyDanych->Outcome, -1);  // closed by its frame
}

// On the new side Button4 copies the template only when no file is at the path. An existing file
// is taken as it is, with Outcome 1 and its bytes kept.
TEST_F(FormZmianaBazyDanychTest, CreateCopiesTheTemplateButNeverOverAnExistingFile) {
    const QString fresh = PathIn("nowa.dkf");
    FormZmianaBazyDanych->AdvEditBazaDanych->setText(fresh);
    Run([](Form& form) { form.Button4->click(); });
    EXPECT_EQ(FormZmianaBazyDanych->Outcome, 1);
    EXPECT_EQ(FormZmianaBazyDanych->DatabasePath, fresh);
    EXPECT_EQ(ReadFileBytes(fresh), ReadFileBytes(gTemplateDatabasePath));

    const QString existing = PathIn("moja.dkf");
    ASSERT_TRUE(WriteFileBytes(existing, "moje dane"));
    FormZmianaBazyDanych->AdvEditBazaDanych->setText(existing);
    Run([](Form& form) { form.Button4->click(); });
    EXPECT_EQ(FormZmianaBazyDanych->Outcome, 1);
    EXPECT_EQ(FormZmianaBazyDanych->DatabasePath, existing);
    EXPECT_EQ(ReadFileBytes(existing), "moje dane");

    // A folder that does not exist yet is made for the new archive.
    const QString deeper = PathIn("nowy/folder/archiwum.dkf");
    FormZmianaBazyDanych->AdvEditBazaDanych->setText(deeper);
    Run([](Form& form) { form.Button4->click(); });
    EXPECT_EQ(FormZmianaBazyDanych->Outcome, 1);
    EXPECT_EQ(FormZmianaBazyDanych->DatabasePath, deeper);
    EXPECT_EQ(ReadFileBytes(deeper), ReadFileBytes(gTemplateDatabasePath));
    // Made for the user alone, as the archive is.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Each folder made on the way must have none of the six group and other permission bits set.
    EXPECT_FALSE(QFile::permissions(PathIn("nowy")) & others);
    EXPECT_FALSE(QFile::permissions(PathIn("nowy/folder")) & others);
    EXPECT_EQ(Scripted->Messages(), QStringList());
}

// A failure shows one message and keeps the dialog open with the typed path; only a successful
// create hides it.
TEST_F(FormZmianaBazyDanychTest, ANewArchiveThatCannotBeMadeIsReportedAndTheTypedPathStays) {
    ASSERT_TRUE(WriteFileBytes(PathIn("plik"), "x"));  // a file where a folder would go
    const QString underFile = PathIn("plik/brak/nowa.dkf");
    const QString aFolder = PathIn("folder.dkf");
    ASSERT_TRUE(QDir().mkpath(aFolder));
    const QString fresh = PathIn("nowa.dkf");
    Run([&](Form& form) {
        form.AdvEditBazaDanych->setText(underFile);
        form.Button4->click();
        // The chooser stays open with what the user typed.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.AdvEditBazaDanych->text(), underFile);
        // The message names the folder that could not be made, plik/brak, the parent of the new
        // file, because plik is a regular file.
        EXPECT_EQ(Scripted->Messages(), QStringList({"Nie można utworzyć folderu[" + PathIn("plik/brak") + "]!"}));

        // A name taken by a folder: the file cannot be made there.
        form.AdvEditBazaDanych->setText(aFolder);
        form.Button4->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.AdvEditBazaDanych->text(), aFolder);
        // The second failure adds a second message instead of replacing the first.
        ASSERT_EQ(Scripted->Messages().size(), 2);
        EXPECT_EQ(Scripted->Messages().last(), "Wystąpił błąd podczas zapisu do bazy danych:\n\n" + aFolder +
                                                   " (plik lub folder o tej nazwie już istnieje)");

        form.AdvEditBazaDanych->setText(fresh);
        form.Button4->click();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(FormZmianaBazyDanych->Outcome, 1);
    EXPECT_EQ(FormZmianaBazyDanych->DatabasePath, fresh);
    EXPECT_TRUE(QFile::exists(fresh));

    // Given up after a failure: nothing was chosen.
    Run([&](Form& form) {
        form.AdvEditBazaDanych->setText(underFile);
        form.Button4->click();
        form.Button1->click();
    });
    // Outcome is -1 and DatabasePath empty even though this run tried, and failed, to create
    // first.
    EXPECT_EQ(FormZmianaBazyDanych->Outcome, -1);
    EXPECT_EQ(FormZmianaBazyDanych->DatabasePath, "");
}

TEST_F(FormZmianaBazyDanychTest, OpenFindsTheFileOnlyWhenItExists) {
    const QString existing = PathIn("archiwum.dkf");
    ASSERT_TRUE(WriteFileBytes(existing, "x"));
    struct Case {
        QString path;
        int outcome;
    };
    // Three cases on the open side: an existing file gives 1, a missing file and an empty path
    // both give 2. DatabasePath is set to the typed text in each case.
    for (const Case& c : {Case{existing, 1}, Case{PathIn("brak.dkf"), 2}, Case{QString(), 2}}) {
        SCOPED_TRACE(c.path.toStdString());
        Run([&](Form& form) {
            form.AdvOfficeRadioButtonOtworz->click();
            form.AdvEditIstniejaca->setText(c.path);
            form.Button4->click();
        });
        EXPECT_EQ(FormZmianaBazyDanych->Outcome, c.outcome);
        EXPECT_EQ(FormZmianaBazyDanych->DatabasePath, c.path);
    }
}

TEST_F(FormZmianaBazyDanychTest, ZmienTakesAnExistingFileWithoutAskingToReplaceIt) {
    // Picking an existing archive for "new" opens it; nothing is replaced,
    // so the save dialog must not ask about replacing it.
    const QString existing = PathIn("moja.dkf");
    ASSERT_TRUE(WriteFileBytes(existing, "moje dane"));
    Scripted->files.push_back({existing});
    Run([&](Form& form) {
        form.AdvOfficeRadioButtonDomyslna->click();
        form.SpeedButtonZmien->click();
        EXPECT_EQ(form.AdvEditBazaDanych->text(), existing);
        form.Button4->click();
    });
    ASSERT_EQ(Scripted->fileDialogs.size(), 1u);
    // The save dialog is asked not to confirm overwriting, so picking an existing file raises no
    // question about replacing it.
    EXPECT_FALSE(Scripted->fileDialogs[0].confirmOverwrite);
    EXPECT_EQ(FormZmianaBazyDanych->DatabasePath, existing);
    EXPECT_EQ(ReadFileBytes(existing), "moje dane");
}

// Three queued answers are used in order: a pick for SpeedButtonZmien, an empty answer that leaves
// the edit unchanged, then a pick for SpeedButtonWybierz.
TEST_F(FormZmianaBazyDanychTest, FileButtonsPutTheChosenFileIntoTheirEdit) {
    const QString picked = PathIn("wybrana.dkf");
    Scripted->files.push_back({picked});  // "Zmień"
    Scripted->files.push_back({});        // "Zmień" cancelled
    Scripted->files.push_back({PathIn("istniejaca.dkf")});
    Run([&](Form& form) {
        form.AdvOfficeRadioButtonDomyslna->click();
        form.AdvEditBazaDanych->setText("/start.dkf");
        form.SpeedButtonZmien->click();
        EXPECT_EQ(form.AdvEditBazaDanych->text(), picked);
        form.SpeedButtonZmien->click();
        EXPECT_EQ(form.AdvEditBazaDanych->text(), picked);
        form.AdvOfficeRadioButtonOtworz->click();
        form.SpeedButtonWybierz->click();
        EXPECT_EQ(form.AdvEditIstniejaca->text(), PathIn("istniejaca.dkf"));
    });
    // shown[2] is the cancelled save dialog; only the first and third dialogs are checked for kind
    // and title.
    ASSERT_EQ(Scripted->shown.size(), 4u);  // the modal run and three dialogs
    EXPECT_EQ(Scripted->shown[1].kind, "save");
    EXPECT_EQ(Scripted->shown[1].text, "Nowa baza danych");
    EXPECT_EQ(Scripted->shown[3].kind, "open");
    EXPECT_EQ(Scripted->shown[3].text, "Wybierz bazę danych");
}

}  // namespace
