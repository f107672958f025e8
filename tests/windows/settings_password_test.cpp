// The SMTP password with a real keyring: the private gnome-keyring of the
// test session (scripts/test-session.sh).
#include "windows/settings_file.h"

#include "data/program_settings.h"
#include "platform/ini_file.h"
#include "platform/keyring.h"
#include "support/gui/program_fixture.h"
#include "support/keyring_session.h"
#include "support/private_home.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/program_paths.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kName = QString::fromLatin1(kSmtpPasswordSecretName);

class SettingsPasswordTest : public ProgramFixture {
protected:
    void SetUp() override {
        if (!InPrivateKeyringSession()) GTEST_SKIP() << "needs the private keyring of scripts/test-session.sh";
        ProgramFixture::SetUp();
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
    }
    void TearDown() override {
        if (!InPrivateKeyringSession()) return;
        KeyringRemove(gSettingsFile, kName);
        ProgramFixture::TearDown();
    }

    void LoadInNewRun() {
        ResetProgramSettings();
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
        LoadSaveSettingsFile(true);
    }

    QString StoredInFile() const { return IniFile(gSettingsFile).ReadString("Poczta", "SMTPPass", "<missing>"); }

    PrivateHome Home;
};

TEST_F(SettingsPasswordTest, AKeptPasswordGoesIntoTheKeyringAndNeverIntoTheFile) {
    gSmtpSavePassword = true;
    gSmtpPassword = "hasło z ogonkami ąę";
    LoadSaveSettingsFile(false);

    EXPECT_EQ(StoredInFile(), "");
    EXPECT_FALSE(ReadFileBytes(gSettingsFile).contains("ogonkami"));
    EXPECT_EQ(SecretToolLookup(gSettingsFile, kName), "hasło z ogonkami ąę");

    LoadInNewRun();
    EXPECT_TRUE(gSmtpSavePassword);
    EXPECT_EQ(gSmtpPassword, "hasło z ogonkami ąę");
}

TEST_F(SettingsPasswordTest, APasswordNotToBeKeptServesTheRunAndLeavesTheKeyring) {
    gSmtpSavePassword = true;
    gSmtpPassword = "pierwsze";
    LoadSaveSettingsFile(false);
    ASSERT_EQ(SecretToolLookup(gSettingsFile, kName), "pierwsze");

    gSmtpSavePassword = false;
    gSmtpPassword = "drugie";
    LoadSaveSettingsFile(false);
    EXPECT_EQ(gSmtpPassword, "drugie");  // still there for this run's mails
    EXPECT_EQ(StoredInFile(), "");
    EXPECT_EQ(SecretToolLookup(gSettingsFile, kName), std::nullopt);

    LoadInNewRun();
    EXPECT_EQ(gSmtpPassword, "");
}

TEST_F(SettingsPasswordTest, APasswordFoundInTheClearMovesIntoTheKeyringAtTheNextSave) {
    ASSERT_TRUE(WriteFileBytes(gSettingsFile, "[Poczta]\ngSMTPZapiszHaslo=1\nSMTPPass=stare haslo\n"));
    LoadSaveSettingsFile(true);
    EXPECT_EQ(gSmtpPassword, "stare haslo");

    LoadSaveSettingsFile(false);
    EXPECT_EQ(StoredInFile(), "");
    EXPECT_FALSE(ReadFileBytes(gSettingsFile).contains("stare"));
    EXPECT_EQ(SecretToolLookup(gSettingsFile, kName), "stare haslo");

    LoadInNewRun();
    EXPECT_EQ(gSmtpPassword, "stare haslo");
}

TEST_F(SettingsPasswordTest, EachSettingsFileHasItsOwnPassword) {
    gSmtpSavePassword = true;
    gSmtpPassword = "moje";
    LoadSaveSettingsFile(false);

    const QString other = Home.Path() + QStringLiteral("inny/dk.ini");
    EXPECT_EQ(KeyringFind(other, kName).status, KeyringStatus::NotFound);
    EXPECT_EQ(KeyringFind(gSettingsFile, kName).status, KeyringStatus::Found);
}

TEST_F(SettingsPasswordTest, SavingTheDialogWithAKeyringSaysNothing) {
    Scripted->OnModal<TFormUstawieniaProgramu>([](TFormUstawieniaProgramu& form) {
        form.AdvOfficeCheckBoxZapiszHaslo->setChecked(true);
        form.Button1->click();
    });
    EXPECT_EQ(ui().RunModal(FormUstawieniaProgramu), kModalConfirm);
    EXPECT_TRUE(gSmtpSavePassword);
    EXPECT_TRUE(Scripted->Messages().isEmpty());
}

}  // namespace
