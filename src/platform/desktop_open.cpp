#include "platform/desktop_open.h"

// GLib's headers use the word Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QFile>
#include <QMimeDatabase>
#include <QUrl>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cerrno>
#include <vector>

extern char** environ;

namespace {

struct AppInfoUnref {
    void operator()(GAppInfo* info) const { g_object_unref(info); }
};
using AppInfoPtr = std::unique_ptr<GAppInfo, AppInfoUnref>;

bool HasHandlerOfScheme(const QString& scheme) {
    return AppInfoPtr(g_app_info_get_default_for_uri_scheme(scheme.toUtf8().constData())) != nullptr;
}

}  // namespace

bool DesktopHasProgramFor(const QString& urlOrFile) {
    if (!urlOrFile.startsWith(QLatin1Char('/'))) return HasHandlerOfScheme(QUrl(urlOrFile).scheme());
    // GIO takes a program for a type's parent (text/plain for a C source)
    // and leaves out one whose executable is missing.
    const QString type = QMimeDatabase().mimeTypeForFile(urlOrFile).name();
    if (AppInfoPtr(g_app_info_get_default_for_type(type.toUtf8().constData(), FALSE))) return true;
    return HasHandlerOfScheme(QStringLiteral("http"));
}

namespace {

// Spawn attributes that give the child a clean start: no blocked signals,
// every signal at its default, a session of its own (as a detached program
// has, so that it outlives the program's terminal).
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&Attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&Attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&Attributes, &all);
        posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&Attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return &Attributes; }

private:
    posix_spawnattr_t Attributes;
};

}  // namespace

std::unique_ptr<StartedProgram> StartedProgram::Start(const QString& program, const QStringList& arguments,
                                                      int* systemError) {
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments) texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    pid_t pid = 0;
    // posix_spawnp reports a program it could not run (not there, not
    // executable) as its own result, before it returns.
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, attributes.Get(), argv.data(), environ);
    if (error != 0) {
        if (systemError != nullptr) *systemError = error;
        return nullptr;
    }
    // A process descriptor (Linux 5.3) turns readable when the process ends.
    const int endFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return std::unique_ptr<StartedProgram>(new StartedProgram(pid, endFd));
}

StartedProgram::~StartedProgram() {
    if (EndFd_ >= 0) ::close(EndFd_);
    // A program that ended meanwhile is reaped; one still running goes on.
    if (!Reaped_) ::waitpid(Pid_, nullptr, WNOHANG);
}

std::optional<int> StartedProgram::ExitStatus() {
    if (Reaped_) return Exit_;
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(Pid_, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != Pid_) return std::nullopt;
    Reaped_ = true;
    if (WIFEXITED(status)) Exit_ = WEXITSTATUS(status);
    return Exit_;
}
