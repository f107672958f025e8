#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The desktop's associations a test process sees (called by
// PrepareTestEnvironment, before anything asks for them): XDG_DATA_DIRS is
// a private folder (with the system's MIME types) whose one application,
// the stand-in program, opens every file type and web page. Its executable
// is on PATH only while a StandInOpener exists, so that the desktop knows a
// program for everything then and for nothing otherwise.
void UsePrivateDesktopAssociations();

// A stand-in for the desktop's opener: an executable "xdg-open" script put
// first on PATH for the object's lifetime, which records the arguments of
// each call instead of starting a browser, then ends with `exitStatus` (3
// is xdg-open's "no program for it"). Beside it, the stand-in program of the
// private desktop associations: the desktop then has a program for every
// file and page.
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

    // Whether the desktop knows a program for files and pages while this
    // object exists (the stand-in program beside the script); the opener
    // stays either way. Every StandInOpener alive must agree for the desktop
    // to know none.
    void SetDesktopKnowsPrograms(bool knows);

private:
    std::vector<QStringList> Calls() const;

    QTemporaryDir Folder;
    QByteArray SavedPath;
};
