#pragma once

#include <QString>

#include <optional>

// What the keyring holds for the item (owner, name), asked with libsecret's
// command-line client rather than through the program's own adapter;
// nothing when there is no such item.
std::optional<QString> SecretToolLookup(const QString& owner, const QString& name);

// Points this process at a D-Bus session bus that does not exist, so that no
// keyring can be reached. Call before anything talks to the bus.
void CutOffKeyring();
