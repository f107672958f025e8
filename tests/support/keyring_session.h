#pragma once

#include <QString>

#include <optional>

// Tests that store secrets run only inside the private test session
// (scripts/test-session.sh: its own D-Bus session with its own unlocked
// gnome-keyring), never against the keyring of the user's desktop.
bool InPrivateKeyringSession();

// What the keyring holds for the item (owner, name), asked with libsecret's
// command-line client rather than through the program's own adapter;
// nothing when there is no such item.
std::optional<QString> SecretToolLookup(const QString& owner, const QString& name);

// Points this process at a D-Bus session bus that does not exist, so that no
// keyring can be reached. Call before anything talks to the bus.
void CutOffKeyring();
