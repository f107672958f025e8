// The keyring adapter against a real gnome-keyring of this process's own
// (support/private_keyring.h): one that answers, one locked with nobody to
// unlock it, and one that does not answer at all.
#include "platform/keyring.h"

#include "support/keyring_session.h"
#include "support/private_keyring.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kOwner = QStringLiteral("/home/ala/.config/velmora/dokarium/dk.ini");
const QString kName = QStringLiteral("SMTPPass");
const QString kLabel = QStringLiteral("Dokarium: hasło serwera SMTP");

class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override { Keyring = &PrivateKeyring::Get(); }
    void TearDown() override {
        SetKeyringTimeLimit(std::chrono::seconds(60));
        KeyringRemove(kOwner, kName);
    }

    PrivateKeyring* Keyring = nullptr;
};

TEST_F(KeyringTest, AnAnsweringKeyringStoresFindsReplacesAndRemoves) {
    EXPECT_EQ(KeyringFind(kOwner, kName).status, KeyringStatus::NotFound);
    EXPECT_EQ(KeyringStore(kOwner, kName, kLabel, QStringLiteral("hasło ąę")), KeyringStatus::Done);
    EXPECT_EQ(SecretToolLookup(kOwner, kName), QStringLiteral("hasło ąę"));
    const KeyringLookup found = KeyringFind(kOwner, kName);
    EXPECT_EQ(found.status, KeyringStatus::Found);
    EXPECT_EQ(found.secret, QStringLiteral("hasło ąę"));
    EXPECT_EQ(KeyringFind(kOwner + QStringLiteral(".inny"), kName).status, KeyringStatus::NotFound);

    EXPECT_EQ(KeyringStore(kOwner, kName, kLabel, QStringLiteral("drugie")), KeyringStatus::Done);
    EXPECT_EQ(SecretToolLookup(kOwner, kName), QStringLiteral("drugie"));

    EXPECT_EQ(KeyringRemove(kOwner, kName), KeyringStatus::Done);
    EXPECT_EQ(SecretToolLookup(kOwner, kName), std::nullopt);
    EXPECT_EQ(KeyringFind(kOwner, kName).status, KeyringStatus::NotFound);
    EXPECT_EQ(KeyringRemove(kOwner, kName), KeyringStatus::Done);  // nothing left to remove
}

TEST_F(KeyringTest, ALockedKeyringThatIsNotUnlockedRefusesAndKeepsWhatItHeld) {
    ASSERT_EQ(KeyringStore(kOwner, kName, kLabel, QStringLiteral("stare")), KeyringStatus::Done);
    {
        const auto locked = Keyring->Locked();
        EXPECT_EQ(KeyringStore(kOwner, kName, kLabel, QStringLiteral("nowe")), KeyringStatus::Refused);
        // The item is there, but not to be read while the keyring is locked.
        EXPECT_EQ(KeyringFind(kOwner, kName).status, KeyringStatus::NotFound);
    }
    EXPECT_EQ(SecretToolLookup(kOwner, kName), QStringLiteral("stare"));
}

TEST_F(KeyringTest, AKeyringThatDoesNotAnswerIsGivenUpAtTheTimeLimit) {
    // The calls given up finish on their own once the keyring answers again:
    // they touch an item of their own.
    const QString given = kOwner + QStringLiteral(".bez-odpowiedzi");
    ASSERT_EQ(KeyringStore(kOwner, kName, kLabel, QStringLiteral("stare")), KeyringStatus::Done);
    SetKeyringTimeLimit(std::chrono::milliseconds(300));
    {
        const auto frozen = Keyring->Frozen();
        EXPECT_EQ(KeyringFind(kOwner, kName).status, KeyringStatus::NoAnswer);
        EXPECT_EQ(KeyringStore(given, kName, kLabel, QStringLiteral("nowe")), KeyringStatus::NoAnswer);
        EXPECT_EQ(KeyringRemove(given, kName), KeyringStatus::NoAnswer);
    }
    // Nothing given up blocks the calls after.
    SetKeyringTimeLimit(std::chrono::seconds(60));
    EXPECT_EQ(KeyringFind(kOwner, kName).secret, QStringLiteral("stare"));
    EXPECT_EQ(KeyringStore(kOwner, kName, kLabel, QStringLiteral("trzecie")), KeyringStatus::Done);
    EXPECT_EQ(SecretToolLookup(kOwner, kName), QStringLiteral("trzecie"));
}

}  // namespace
