#pragma once

#include <QString>

// Secrets kept in the desktop keyring (the Secret Service over D-Bus,
// through libsecret's synchronous calls). An item is found by two texts: its
// owner (for the program, the settings file it belongs to) and its name.
// Every call may block while the keyring asks the user to unlock it.

enum class KeyringStatus {
    Found,
    NotFound,
    Unavailable,  // no keyring service could be reached, or it refused
};

struct KeyringLookup {
    KeyringStatus status = KeyringStatus::Unavailable;
    QString secret;  // set when found
};

KeyringLookup KeyringFind(const QString& owner, const QString& name);

// Stores (or replaces) the item; `label` is what keyring managers show.
// False when the keyring is unavailable.
bool KeyringStore(const QString& owner, const QString& name, const QString& label, const QString& secret);

// Removes the item; true when it is gone afterwards (or was never there).
bool KeyringRemove(const QString& owner, const QString& name);

// True when a keyring service answers.
bool KeyringAvailable();
