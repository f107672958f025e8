#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

#include <sys/types.h>

// A keyring of the test process's own, for tests that lock it or stop it,
// which the keyring of scripts/test-session.sh, shared by the tests running
// beside, must never be. It is a D-Bus session bus of the process's own, on
// which nothing is started on demand (so no unlock prompt can ever appear),
// and on it a real gnome-keyring (secrets only) whose login keyring lives in a
// temporary folder and is unlocked at the start.
//
// One per process, made at the first Get(). That points the process, and the
// programs it starts (secret-tool), at the private bus, so it must come before
// anything in the process talks to D-Bus. Both daemons end with the process.
class PrivateKeyring {
public:
    static PrivateKeyring& Get();
    // The process's private bus alone, with no secrets service on it.
    static void BusWithoutKeyring();

    // Undoes a state of the keyring when it goes (a failed assertion included).
    class [[nodiscard]] Restore {
    public:
        explicit Restore(std::function<void()> undo) : Undo(std::move(undo)) {}
        ~Restore() { Undo(); }
        Restore(const Restore&) = delete;
        Restore& operator=(const Restore&) = delete;

    private:
        std::function<void()> Undo;
    };

    // Locks the login keyring. With nobody to show its unlock prompt it
    // refuses at once whatever needs it unlocked, as when the user cancels
    // the prompt. Unlocked again, with its password, when the result goes.
    Restore Locked();
    // Stops the keyring's process (SIGSTOP): it keeps its name on the bus and
    // answers nothing, as one whose prompt nobody answers. Resumed when the
    // result goes.
    Restore Frozen();

    // The method calls that reached the keyring's objects while `action` ran,
    // as dbus-monitor saw them on the bus; -1 when the monitor did not start.
    int CallsDuring(const std::function<void()>& action);

    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

private:
    PrivateKeyring();
    ~PrivateKeyring();

    QTemporaryDir Folder;
    pid_t Daemon = -1;
};
