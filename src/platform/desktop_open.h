#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <memory>
#include <optional>

// Whether the desktop knows a program that can open the web address (the
// handler of its scheme, "http") or the file (a program for its type, else
// a web browser, which the desktop's opener xdg-open falls back to), as the
// desktop's associations say (GIO: the installed .desktop files and
// mimeapps.list). A program counts only when it is there to run (on PATH).
// Answered at once, without starting anything: the opener itself takes
// seconds to find out that nothing can open a file.
bool DesktopHasProgramFor(const QString& urlOrFile);

// A program started for the user (a viewer, the desktop's opener) that runs
// on its own: the program never waits for it, and neither this object nor
// the program's end ends it. It is watched for its end (EndDescriptor), to
// learn whether it failed and to reap it (ExitStatus): one that ended and
// was not reaped stays a zombie process while the program runs.
class StartedProgram {
public:
    // Starts `program` (looked up on PATH unless it is a path) with the
    // arguments, each passed as it is (never through a shell), in a session
    // of its own. Nothing when it could not be started; *systemError (when
    // given) then says why (errno: ENOENT for a program that is not there).
    static std::unique_ptr<StartedProgram> Start(const QString& program, const QStringList& arguments,
                                                 int* systemError = nullptr);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // A descriptor that becomes readable once the program has ended (for a
    // QSocketNotifier); -1 when the system cannot watch it.
    int EndDescriptor() const { return EndFd_; }

    // Once the program has ended: its exit status. Nothing while it runs, or
    // when a signal ended it.
    std::optional<int> ExitStatus();

private:
    StartedProgram(pid_t pid, int endFd) : Pid_(pid), EndFd_(endFd) {}

    pid_t Pid_;
    int EndFd_;
    bool Reaped_ = false;
    std::optional<int> Exit_;
};
