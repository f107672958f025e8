// The SMTP password when no keyring can be reached: this test process talks
// to a D-Bus session bus that does not exist.
#include "windows/settings_file.h"

#include "data/program_settings.h"
#include "platform/ini_file.h"
#include "platform/keyring.h"
#include "support/gui/program_fixture.h"
#include "support/keyring_session.h"
#include "support/private_home.h"
#include "support/qt_printers.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/controls/labelled_edit.h"
#include "windows/program_paths.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Fixture for settings tests run with the keyring cut off; Home is a member, so its folder exists
// before SetUp uses Home.Path().
class SettingsWithoutKeyringTest : public ProgramFixture {
protected:
    void SetUp() override {
        // Cut off before ProgramFixture::SetUp, so the keyring is already out of reach while the
        // program is being set up.
        CutOffKeyring();
        ProgramFixture::SetUp();
        // Points the program's paths at a bin folder under the private home, so the settings file
        // each test writes and reads is its own.
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
    }

    PrivateHome Home;
};

// Compared whole against what the scripted UI recorded, so any change of wording or line breaks in
// the program's message fails both tests.
const QString kNoKeyringMessage = QStringLiteral(
    "Nie można zapisać hasła SMTP w systemowym magazynie haseł (nie znaleziono systemowego magazynu haseł).\n\n"
    "Hasło będzie używane tylko do zamknięcia programu.");

TEST_F(SettingsWithoutKeyringTest, ThePasswordServesTheRunOnly) {
    // A precondition: if a keyring answered here, nothing below would test the no-keyring path, so
    // the test stops at once.
    ASSERT_EQ(KeyringFind(gSettingsFile, QString::fromLatin1(kSmtpPasswordSecretName)).status,
              KeyringStatus::Unavailable);
    gSmtpSavePassword = true;
    gSmtpPassword = "sekret";
    // With false the settings are written; with true (below) they are read back into the globals.
    LoadSaveSettingsFile(false);

    // The "<missing>" default would come back if the key were absent, so this checks that SMTPPass
    // is written, and written empty.
    EXPECT_EQ(IniFile(gSettingsFile).ReadString("Poczta", "SMTPPass", "<missing>"), "");
    // Checks the raw bytes too, so the password appears nowhere in the file, not only not under
    // its key.
    EXPECT_FALSE(ReadFileBytes(gSettingsFile).contains("sekret"));
    EXPECT_EQ(gSmtpPassword, "sekret");
    EXPECT_EQ(Scripted->Messages(), QStringList{kNoKeyringMessage});

    // Nothing claims the password is kept.
    ResetProgramSettings();
    // The paths are set again after the reset before the file is read back.
    InitProgramPaths(Home.Path() + QStringLiteral("bin"));
    LoadSaveSettingsFile(true);
    EXPECT_FALSE(gSmtpSavePassword);
    EXPECT_EQ(gSmtpPassword, "");
}

TEST_F(SettingsWithoutKeyringTest, SavingTheDialogWithZapiszHasloTellsTheUserWhyAndUnticksIt) {
    // Scripts one run of the settings dialog: the password, the Zapisz hasło box ticked or not,
    // then Button1; returns what RunModal gave.
    const auto save = [this](bool keepPassword) {
        Scripted->OnModal<TFormUstawieniaProgramu>([keepPassword](TFormUstawieniaProgramu& form) {
            form.AdvEditSMTPPass->setText("sekret");
            form.AdvOfficeCheckBoxZapiszHaslo->setChecked(keepPassword);
            form.Button1->click();
        });
        return ui().RunModal(FormUstawieniaProgramu);
    };

    // With the box unticked the keyring is not tried, so no message is shown.
    EXPECT_EQ(save(false), kModalConfirm);
    EXPECT_TRUE(Scripted->Messages().isEmpty());

    EXPECT_EQ(save(true), kModalConfirm);
    EXPECT_EQ(Scripted->Messages(), QStringList{kNoKeyringMessage});
    EXPECT_EQ(gSmtpPassword, "sekret");
    // After the failure the password stays in memory for the run, but the option is switched off.
    EXPECT_FALSE(gSmtpSavePassword);

    // Saved again as it shows, it says nothing more.
    Scripted->OnModal<TFormUstawieniaProgramu>([](TFormUstawieniaProgramu& form) {
        EXPECT_FALSE(form.AdvOfficeCheckBoxZapiszHaslo->isChecked());
        form.Button1->click();
    });
    EXPECT_EQ(ui().RunModal(FormUstawieniaProgramu), kModalConfirm);
    // Still the one message from the earlier save.
    EXPECT_EQ(Scripted->Messages().size(), 1);

    // Ticked once more, the keyring is tried again and the user told again.
    EXPECT_EQ(save(true), kModalConfirm);
    EXPECT_EQ(Scripted->Messages().size(), 2);
    EXPECT_FALSE(gSmtpSavePassword);
    // No dialog or message came up that the test did not script.
    EXPECT_EQ(Scripted->unexpected, 0);
}

}  // namespace
