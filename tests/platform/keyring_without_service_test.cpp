// The keyring adapter on a session bus where no keyring runs and none can be
// started: every call says so at once.
#include "platform/keyring.h"

#include "support/private_keyring.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyringWithoutServiceTest, EveryCallFindsNoKeyring) {
    PrivateKeyring::BusWithoutKeyring();
    const QString owner = QStringLiteral("/home/ala/.config/velmora/dokarium/dk.ini");
    EXPECT_EQ(KeyringFind(owner, QStringLiteral("SMTPPass")).status, KeyringStatus::Unavailable);
    EXPECT_EQ(KeyringStore(owner, QStringLiteral("SMTPPass"), QStringLiteral("etykieta"), QStringLiteral("hasło")),
              KeyringStatus::Unavailable);
    EXPECT_EQ(KeyringRemove(owner, QStringLiteral("SMTPPass")), KeyringStatus::Unavailable);
}

}  // namespace
