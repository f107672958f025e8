#pragma once

#include <QString>

#include <chrono>

// Secrets kept in the desktop keyring (the Secret Service over D-Bus, through
// libsecret). An item is found by two texts: its owner (for the program, the
// settings file it belongs to) and its name.
//
// A keyring may ask the user to unlock it before it answers. Every call here
// is bounded: when no answer has come within KeyringTimeLimit(), the caller
// stops waiting and the call ends with NoAnswer. The keyring's prompt then
// stays for the user to answer or cancel; what the keyring does after that
// is not reported.

enum class KeyringStatus {
    Found,        // KeyringFind: the item is there
    NotFound,     // KeyringFind: no such item, or the keyring did not unlock to show it
    Done,         // KeyringStore: the keyring holds the secret; KeyringRemove: the item is gone
    Unavailable,  // no keyring service on the session bus, or no session bus
    Refused,      // the keyring refused: locked and its unlock dismissed, or it answered with an error
    NoAnswer,     // no answer within the time limit (a prompt nobody answered, a keyring that hangs)
};

struct KeyringLookup {
    KeyringStatus status = KeyringStatus::Unavailable;
    QString secret;  // set when found
};

KeyringLookup KeyringFind(const QString& owner, const QString& name);

// Stores (or replaces) the item; `label` is what keyring managers show.
KeyringStatus KeyringStore(const QString& owner, const QString& name, const QString& label, const QString& secret);

// Removes the item; Done also when there was none.
KeyringStatus KeyringRemove(const QString& owner, const QString& name);

// How long one call waits for the keyring, its prompt included: long enough
// for a user to type the keyring's password (60 seconds unless set).
std::chrono::milliseconds KeyringTimeLimit();
void SetKeyringTimeLimit(std::chrono::milliseconds limit);
