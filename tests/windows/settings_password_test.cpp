// The SMTP password with a real keyring: a gnome-keyring of this test
// process's own (support/private_keyring.h), which the tests lock (nobody can
// unlock it: it refuses, as when its prompt is cancelled) and stop (it does
// not answer, as when nobody answers its prompt). What the keyring holds is
// read with secret-tool, what the settings file holds from the file itself.
#include "windows/settings_file.h"

#include "data/program_settings.h"
#include "main_form_fixture.h"
#include "platform/ini_file.h"
#include "platform/keyring.h"
#include "support/gui/program_fixture.h"
#include "support/keyring_session.h"
#include "support/private_home.h"
#include "support/private_keyring.h"
#include "support/qt_printers.h"
#include "windows/controls/labelled_edit.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/program_paths.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kName = QString::fromLatin1(kSmtpPasswordSecretName);

const QString kRefusedMessage = QStringLiteral(
    "Nie można zapisać hasła SMTP w systemowym magazynie haseł (magazyn haseł jest zablokowany albo odmówił "
    "dostępu).\n\nHasło będzie używane tylko do zamknięcia programu.");
const QString kNoAnswerMessage = QStringLiteral(
    "Nie można zapisać hasła SMTP w systemowym magazynie haseł (magazyn haseł nie odpowiedział w wyznaczonym "
    "czasie).\n\nHasło będzie używane tylko do zamknięcia programu.");

class SettingsPasswordTest : public ProgramFixture {
protected:
    void SetUp() override {
        Keyring = &PrivateKeyring::Get();
        ProgramFixture::SetUp();
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
    }
    void TearDown() override {
        SetKeyringTimeLimit(TimeLimit);
        KeyringRemove(gSettingsFile, kName);
        ProgramFixture::TearDown();
    }

    void LoadInNewRun() {
        ResetProgramSettings();
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
        LoadSaveSettingsFile(true);
    }

    // "Zapisz" in the settings dialog with this password and "Zapisz hasło".
    int SaveInDialog(const QString& password, bool keep) {
        Scripted->OnModal<TFormUstawieniaProgramu>([password, keep](TFormUstawieniaProgramu& form) {
            form.AdvEditSMTPPass->setText(password);
            form.AdvOfficeCheckBoxZapiszHaslo->setChecked(keep);
            form.Button1->click();
        });
        return ui().RunModal(FormUstawieniaProgramu);
    }

    QString StoredInFile() const { return IniFile(gSettingsFile).ReadString("Poczta", "SMTPPass", "<missing>"); }
    QString KeepInFile() const { return IniFile(gSettingsFile).ReadString("Poczta", "gSMTPZapiszHaslo", "<missing>"); }
    std::optional<QString> InKeyring() const { return SecretToolLookup(gSettingsFile, kName); }

    PrivateKeyring* Keyring = nullptr;
    const std::chrono::milliseconds TimeLimit = KeyringTimeLimit();
    PrivateHome Home;
};

TEST_F(SettingsPasswordTest, AKeptPasswordGoesIntoTheKeyringAndNeverIntoTheFile) {
    gSmtpSavePassword = true;
    gSmtpPassword = "hasło z ogonkami ąę";
    LoadSaveSettingsFile(false);

    EXPECT_EQ(StoredInFile(), "");
    EXPECT_FALSE(ReadFileBytes(gSettingsFile).contains("ogonkami"));
    EXPECT_EQ(InKeyring(), "hasło z ogonkami ąę");

    LoadInNewRun();
    EXPECT_TRUE(gSmtpSavePassword);
    EXPECT_EQ(gSmtpPassword, "hasło z ogonkami ąę");
}

TEST_F(SettingsPasswordTest, APasswordNotToBeKeptServesTheRunAndLeavesTheKeyring) {
    gSmtpSavePassword = true;
    gSmtpPassword = "pierwsze";
    LoadSaveSettingsFile(false);
    ASSERT_EQ(InKeyring(), "pierwsze");

    gSmtpSavePassword = false;
    gSmtpPassword = "drugie";
    LoadSaveSettingsFile(false);
    EXPECT_EQ(gSmtpPassword, "drugie");  // still there for this run's mails
    EXPECT_EQ(StoredInFile(), "");
    EXPECT_EQ(InKeyring(), std::nullopt);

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
    EXPECT_EQ(InKeyring(), "stare haslo");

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
    EXPECT_EQ(SaveInDialog("sekret", true), kModalConfirm);
    EXPECT_TRUE(gSmtpSavePassword);
    EXPECT_TRUE(Scripted->Messages().isEmpty());
    EXPECT_EQ(InKeyring(), "sekret");
}

// The keyring's prompt cancelled: the user learns why, the password serves
// this run, and "Zapisz hasło" no longer claims it is kept.
TEST_F(SettingsPasswordTest, APasswordALockedKeyringRefusesIsNamedAndServesThisRunOnly) {
    {
        const auto locked = Keyring->Locked();
        EXPECT_EQ(SaveInDialog("nowe hasło", true), kModalConfirm);
    }
    ASSERT_EQ(Scripted->Messages().size(), 1);
    EXPECT_EQ(Scripted->Messages()[0], kRefusedMessage);
    EXPECT_EQ(gSmtpPassword, "nowe hasło");
    EXPECT_FALSE(gSmtpSavePassword);
    EXPECT_EQ(KeepInFile(), "0");
    EXPECT_EQ(StoredInFile(), "");
    EXPECT_FALSE(ReadFileBytes(gSettingsFile).contains("nowe"));
    EXPECT_EQ(InKeyring(), std::nullopt);

    // The next showing tells the truth; saving it as shown asks nothing more.
    Scripted->OnModal<TFormUstawieniaProgramu>([](TFormUstawieniaProgramu& form) {
        EXPECT_FALSE(form.AdvOfficeCheckBoxZapiszHaslo->isChecked());
        EXPECT_EQ(form.AdvEditSMTPPass->text(), "nowe hasło");
        form.Button1->click();
    });
    EXPECT_EQ(Keyring->CallsDuring([] { ui().RunModal(FormUstawieniaProgramu); }), 0);
    EXPECT_EQ(Scripted->Messages().size(), 1);

    // Ticked again with the keyring open, it is kept.
    EXPECT_EQ(SaveInDialog("nowe hasło", true), kModalConfirm);
    EXPECT_EQ(Scripted->Messages().size(), 1);
    EXPECT_EQ(InKeyring(), "nowe hasło");
    EXPECT_EQ(KeepInFile(), "1");
}

// A keyring whose prompt nobody answers (here: one that answers nothing) is
// given up at the time limit; the window does not wait for it longer.
TEST_F(SettingsPasswordTest, AKeyringThatDoesNotAnswerIsGivenUpAtTheTimeLimitAndNamed) {
    SetKeyringTimeLimit(std::chrono::milliseconds(500));
    {
        const auto frozen = Keyring->Frozen();
        EXPECT_EQ(SaveInDialog("nowe hasło", true), kModalConfirm);
    }
    ASSERT_EQ(Scripted->Messages().size(), 1);
    EXPECT_EQ(Scripted->Messages()[0], kNoAnswerMessage);
    EXPECT_EQ(gSmtpPassword, "nowe hasło");
    EXPECT_FALSE(gSmtpSavePassword);
    EXPECT_EQ(KeepInFile(), "0");
    EXPECT_EQ(StoredInFile(), "");
}

// A password an older version wrote in the clear is never blanked in the file
// while the keyring does not hold it.
TEST_F(SettingsPasswordTest, AnOldFilesPasswordStaysInTheFileUntilTheKeyringHoldsIt) {
    ASSERT_TRUE(WriteFileBytes(gSettingsFile, "[Poczta]\ngSMTPZapiszHaslo=1\nSMTPPass=stare haslo\n"));
    {
        const auto locked = Keyring->Locked();
        LoadInNewRun();
        EXPECT_EQ(gSmtpPassword, "stare haslo");
        EXPECT_TRUE(gSmtpSavePassword);
        LoadSaveSettingsFile(false);  // as the window's closing writes it
    }
    EXPECT_EQ(StoredInFile(), "stare haslo");
    EXPECT_EQ(KeepInFile(), "1");
    EXPECT_EQ(InKeyring(), std::nullopt);
    EXPECT_TRUE(Scripted->Messages().isEmpty());

    // The next start finds the keyring open: it takes the password, and the
    // save after blanks the file's copy.
    LoadInNewRun();
    EXPECT_EQ(InKeyring(), "stare haslo");
    EXPECT_EQ(StoredInFile(), "stare haslo");
    LoadSaveSettingsFile(false);
    EXPECT_EQ(StoredInFile(), "");
    LoadInNewRun();
    EXPECT_EQ(gSmtpPassword, "stare haslo");
}

TEST_F(SettingsPasswordTest, AnOldFilesPasswordReplacedOrNoLongerKeptLeavesTheFile) {
    const QByteArray old = "[Poczta]\ngSMTPZapiszHaslo=1\nSMTPPass=stare haslo\n";
    const auto locked = Keyring->Locked();

    ASSERT_TRUE(WriteFileBytes(gSettingsFile, old));
    LoadInNewRun();
    gSmtpSavePassword = false;
    LoadSaveSettingsFile(false);
    EXPECT_EQ(StoredInFile(), "");

    ASSERT_TRUE(WriteFileBytes(gSettingsFile, old));
    LoadInNewRun();
    EXPECT_EQ(SaveInDialog("nowe hasło", true), kModalConfirm);
    EXPECT_EQ(Scripted->Messages().value(0), kRefusedMessage);
    EXPECT_FALSE(ReadFileBytes(gSettingsFile).contains("haslo"));
    EXPECT_FALSE(ReadFileBytes(gSettingsFile).contains("hasło"));
}

// Saves that change no password (another setting, an archive opened, the
// window closing) leave the keyring alone.
TEST_F(SettingsPasswordTest, SavesThatChangeNoPasswordAskTheKeyringNothing) {
    EXPECT_GT(Keyring->CallsDuring([this] { SaveInDialog("sekret", true); }), 0);
    ASSERT_EQ(InKeyring(), "sekret");

    Scripted->OnModal<TFormUstawieniaProgramu>([](TFormUstawieniaProgramu& form) {
        form.AdvEditSMTPSerwer->setText("smtp.example.com");
        form.Button1->click();
    });
    EXPECT_EQ(Keyring->CallsDuring([] { ui().RunModal(FormUstawieniaProgramu); }), 0);
    EXPECT_EQ(Keyring->CallsDuring([] { LoadSaveSettingsFile(false); }), 0);

    LoadInNewRun();
    EXPECT_EQ(gSmtpPassword, "sekret");
    EXPECT_EQ(Keyring->CallsDuring([] { LoadSaveSettingsFile(false); }), 0);
    EXPECT_EQ(InKeyring(), "sekret");
    EXPECT_TRUE(Scripted->Messages().isEmpty());
}

// A start whose keyring stayed locked (its prompt cancelled) or did not
// answer has no password; the saves after it keep what the keyring holds for
// the next start.
TEST_F(SettingsPasswordTest, AStartThatGotNoPasswordLeavesTheKeptOneAlone) {
    gSmtpSavePassword = true;
    gSmtpPassword = "sekret";
    LoadSaveSettingsFile(false);
    SetKeyringTimeLimit(std::chrono::milliseconds(500));
    const std::function<PrivateKeyring::Restore()> keyringStates[] = {[this] { return Keyring->Locked(); },
                                                                      [this] { return Keyring->Frozen(); }};
    for (const auto& state : keyringStates) {
        {
            const auto restore = state();
            LoadInNewRun();
        }
        EXPECT_EQ(gSmtpPassword, "");
        EXPECT_TRUE(gSmtpSavePassword);

        EXPECT_EQ(Keyring->CallsDuring([] { LoadSaveSettingsFile(false); }), 0);
        EXPECT_EQ(InKeyring(), "sekret");
        EXPECT_EQ(KeepInFile(), "1");
        EXPECT_TRUE(Scripted->Messages().isEmpty());
    }
    LoadInNewRun();
    EXPECT_EQ(gSmtpPassword, "sekret");
}

// "Zakończ" with a keyring that answers nothing (a prompt up that nobody
// answers): the window closes at once and the settings are written.
class ClosingWithAKeyringTest : public MainFormFixture {
protected:
    void SetUp() override {
        Keyring = &PrivateKeyring::Get();
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    }
    void TearDown() override {
        KeyringRemove(SettingsFile(), kName);
        MainFormFixture::TearDown();
    }

    PrivateKeyring* Keyring = nullptr;
};

TEST_F(ClosingWithAKeyringTest, ZakonczAsksTheKeyringNothingWhenThePasswordDidNotChange) {
    const QString archive = MakeArchive("archiwum.dkf");
    QDir().mkpath(Home.ConfigHome() + "velmora/dokarium");
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), QStringLiteral("[Baza]\nPlik=%1\n[Ogolne]\nMaxStart=0\n"
                                                              "SprawdzNowaWersja=0\n[Poczta]\ngSMTPZapiszHaslo=1\n")
                                                   .arg(archive)
                                                   .toUtf8()));
    ASSERT_EQ(KeyringStore(SettingsFile(), kName, "etykieta", "sekret"), KeyringStatus::Done);
    Form->FormActivate();
    ASSERT_EQ(gSmtpPassword, "sekret");
    Form->show();

    int calls = -1;
    {
        const auto frozen = Keyring->Frozen();
        calls = Keyring->CallsDuring([this] { Form->Koniec1->trigger(); });
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Form->isVisible());
    const IniFile settings(SettingsFile());
    EXPECT_EQ(settings.ReadString("Baza", "Plik", ""), archive);
    EXPECT_EQ(settings.ReadString("Poczta", "gSMTPZapiszHaslo", ""), "1");
    EXPECT_EQ(SecretToolLookup(SettingsFile(), kName), "sekret");
    EXPECT_TRUE(Scripted->Messages().isEmpty());
}

}  // namespace
