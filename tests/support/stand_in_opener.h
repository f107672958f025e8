#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A stand-in for the desktop's opener: an executable "xdg-open" script put
// first on PATH for the object's lifetime, which records the arguments of
// each call instead of starting a browser, then ends with `exitStatus` (3
// is xdg-open's "no program for it").
class StandInOpener {
public:
    explicit StandInOpener(int exitStatus = 0);
    ~StandInOpener();
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // Waits until the opener has been called `calls` times in all (the
    // opener runs detached) and returns the arguments of every call so far,
    // one list per call; nothing when that many calls did not come.
    std::optional<std::vector<QStringList>> WaitForCalls(int calls, int timeoutMs = 10000) const;

    // The recording script itself; it also stands in for any other program
    // (a configured viewer) whose calls the test wants to see.
    QString ScriptPath() const { return Folder.filePath(QStringLiteral("xdg-open")); }

private:
    std::vector<QStringList> Calls() const;

    QTemporaryDir Folder;
    QByteArray SavedPath;
};
