// GIO first: GLib's headers use "signals" as a name, which Qt defines.
#include <gio/gio.h>

#include "support/private_keyring.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// environ is declared here so startProgram can copy this process's own environment into the
// child's.
extern char** environ;

namespace {

// The login keyring's password: fed to the daemon's standard input at start, which --unlock reads,
// and sent again by the restorer of Locked to unlock without a prompt.
const QByteArray kKeyringPassword = "dokarium-test";
// Object path of the login collection, the one Locked locks and its restorer unlocks.
const char* const kLoginCollection = "/org/freedesktop/secrets/collection/login";

// A bus where nothing is started on demand: no keyring, no prompter.
const char* const kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Starts a program with these environment entries ("NAME=value") besides
// this process's own; its standard input, output and error go to the given
// descriptors (-1: unchanged). The child is killed when this process ends,
// however it ends.
pid_t startProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int input,
                   int output, int errors) {
    // The given entries replace those of the same name.
    std::vector<std::string> entries = environment;
    // True when an inherited entry has the same "NAME=" prefix, '=' included, as a given one. For
    // example, with "HOME=/tmp/x" given, "HOME=/home/u" matches on its first five characters and
    // is dropped, while "HOMEDIR=..." is kept.
    const auto given = [&environment](const std::string& entry) {
        for (const std::string& own : environment)
            if (entry.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0) return true;
        return false;
    };
    // The given entries come first; each inherited entry is appended only if no given entry shares
    // its name.
    for (char** entry = environ; *entry; ++entry)
        if (!given(*entry)) entries.emplace_back(*entry);
    // argv and envp point into strings that outlive the fork, and they are built before it because
    // only async-signal-safe calls, and so no allocation, may run in the child.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : entries) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    // A failed fork returns -1, which endProgram ignores because it skips pids at or below 0.
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The descriptors passed in carry O_CLOEXEC and close at exec, but the dup2 copies on 0, 1
        // and 2 do not, so only these copies reach the program.
        if (input >= 0) dup2(input, STDIN_FILENO);
        if (output >= 0) dup2(output, STDOUT_FILENO);
        if (errors >= 0) dup2(errors, STDERR_FILENO);
        // execve does no PATH search, so argv[0] must be a full path, as every caller gives.
        execve(argv[0], argv.data(), envp.data());
        // Exit status 127 marks a failed exec; _exit skips the atexit handlers and stdio buffers
        // copied from the parent.
        _exit(127);
    }
    return pid;
}

// What a daemon says goes into a file of the private folder, read back only
// when it fails to start.
int openLog(const QString& path) {
    // O_APPEND lets stdout and stderr share one descriptor without overwriting each other. On
    // failure it returns -1, which startProgram takes as "unchanged" and which close ignores.
    return open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

// Empty when the log cannot be read.
QString readLog(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// SIGKILL cannot be caught, and waitpid reaps the child so it leaves no zombie.
void endProgram(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The private bus, started once per process.
class PrivateBus {
public:
    // Constructed on first call; its destructor runs at process exit and kills the daemon.
    static PrivateBus& Get() {
        static PrivateBus bus;
        return bus;
    }
    ~PrivateBus() { endProgram(Pid); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus failed to start.
    QString Address() const { return AddressText; }

private:
    // The %1 in the configuration becomes the temporary folder, so the bus's socket is made there.
    PrivateBus() {
        const QString config = Folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QString::fromLatin1(kBusConfig).arg(Folder.path()).toUtf8()) < 0) {
            ADD_FAILURE() << "cannot write the bus configuration";
            return;
        }
        file.close();
        // The pipe carries the daemon's standard output, where --print-address=1 writes its
        // address.
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        const int log = openLog(Folder.filePath(QStringLiteral("bus.log")));
        Pid = startProgram({"/usr/bin/dbus-daemon", "--nofork", "--print-address=1",
                            "--config-file=" + QFile::encodeName(config).toStdString()},
                           {}, -1, pipeEnds[1], log);
        // Closing the parent's write end leaves the daemon as the only writer, so if it dies the
        // read sees end of file and the loop stops instead of waiting out the timeout.
        close(log);
        close(pipeEnds[1]);
        // Its first line is the address, once it listens.
        std::string line;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&readable, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') line += c;
        close(pipeEnds[0]);
        AddressText = QString::fromStdString(line);
        if (AddressText.isEmpty()) {
            ADD_FAILURE() << "the private D-Bus bus did not start: "
                          << readLog(Folder.filePath(QStringLiteral("bus.log"))).toStdString();
            return;
        }
        // Set before anything connects, so GIO's session connection, which callOnBus uses, and
        // every program started later reach this bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", AddressText.toUtf8());
    }

    // Holds bus.conf, the bus socket and bus.log; all are removed when the object goes.
    QTemporaryDir Folder;
    pid_t Pid = -1;
    QString AddressText;
};

// A method call on the private bus from this process, through GIO's own
// session connection (the one libsecret uses); false on any error.
bool callOnBus(const char* destination, const char* path, const char* interface, const char* method,
               GVariant* parameters, GVariant** reply = nullptr) {
    GError* error = nullptr;
    // g_bus_get_sync hands back a reference to GIO's shared session connection; the unref below
    // drops only that reference.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return false;
    }
    GVariant* result = g_dbus_connection_call_sync(bus, destination, path, interface, method, parameters, nullptr,
                                                   G_DBUS_CALL_FLAGS_NO_AUTO_START, 10000, nullptr, &error);
    g_object_unref(bus);
    if (!result) {
        ADD_FAILURE() << method << ": " << error->message;
        g_error_free(error);
        return false;
    }
    // When a reply is asked for, the caller owns it and must unref it.
    if (reply)
        *reply = result;
    else
        g_variant_unref(result);
    return true;
}

// Asks the bus daemon whether the secrets service name has an owner. A failed call, which also
// records a test failure, counts as false.
bool keyringOnBus() {
    GVariant* reply = nullptr;
    if (!callOnBus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                   g_variant_new("(s)", "org.freedesktop.secrets"), &reply))
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

}  // namespace

PrivateKeyring& PrivateKeyring::Get() {
    static PrivateKeyring keyring;
    return keyring;
}

// Starts only the bus, for tests that need D-Bus with no secrets service on it.
void PrivateKeyring::BusWithoutKeyring() {
    PrivateBus::Get();
}

PrivateKeyring::PrivateKeyring() {
    // The bus comes first so that DBUS_SESSION_BUS_ADDRESS is set; the keyring daemon inherits it
    // through startProgram's copy of environ.
    PrivateBus::Get();
    // HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR all point into the temporary folder, so the daemon's
    // keyrings and sockets are made there.
    const std::string home = QFile::encodeName(Folder.path()).toStdString();
    const std::string run = home + "/run";
    QDir().mkpath(QString::fromStdString(run));
    // The runtime folder is made owner-only (0700).
    QFile::setPermissions(QString::fromStdString(run), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    int pipeEnds[2];
    // The read end of this pipe becomes the daemon's standard input.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    const int log = openLog(Folder.filePath(QStringLiteral("keyring.log")));
    Daemon = startProgram({"/usr/bin/gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                          {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "XDG_RUNTIME_DIR=" + run}, pipeEnds[0],
                          log, log);
    close(log);
    close(pipeEnds[0]);
    // The login keyring's password, then the end of its input.
    if (write(pipeEnds[1], kKeyringPassword.constData(), kKeyringPassword.size()) != kKeyringPassword.size())
        ADD_FAILURE() << "cannot hand the keyring its password";
    // Closing the write end gives the daemon end of input after the password.
    close(pipeEnds[1]);

    // Polls every 20 ms, for up to 10 s, until the daemon has taken its name on the bus.
    QElapsedTimer waited;
    waited.start();
    while (!keyringOnBus() && waited.elapsed() < 10000) QThread::msleep(20);
    // Checked again because the loop also ends on timeout.
    if (!keyringOnBus())
        ADD_FAILURE() << "the private gnome-keyring did not start: "
                      << readLog(Folder.filePath(QStringLiteral("keyring.log"))).toStdString();
}

PrivateKeyring::~PrivateKeyring() {
    endProgram(Daemon);
}

// The Lock call's reply is ignored; callOnBus already records any failure. The returned Restore
// runs the unlock when it is destroyed.
PrivateKeyring::Restore PrivateKeyring::Locked() {
    GVariantBuilder paths;
    g_variant_builder_init(&paths, G_VARIANT_TYPE("ao"));
    g_variant_builder_add(&paths, "o", kLoginCollection);
    callOnBus("org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
              g_variant_new("(ao)", &paths));
    return Restore([] {
        // gnome-keyring's own way to unlock without a prompt: the password
        // goes in a "plain" session opened on the same connection.
        GVariant* opened = nullptr;
        // With the "plain" algorithm the session's input is an empty string and the secret travels
        // unencrypted.
        if (!callOnBus("org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                       "OpenSession", g_variant_new("(sv)", "plain", g_variant_new_string("")), &opened))
            return;
        GVariant* output = nullptr;
        const gchar* session = nullptr;
        // &o borrows the session path from opened, so opened is unreffed only after the last use
        // of session.
        g_variant_get(opened, "(v&o)", &output, &session);
        // A Secret Service secret is (session, parameters, value, content type): here the
        // parameters are empty and the value is the password's bytes.
        GVariant* secret = g_variant_new(
            "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, kKeyringPassword.constData(), kKeyringPassword.size(), 1),
            "text/plain");
        // secret is a floating reference, consumed by the @ in this format.
        callOnBus("org.freedesktop.secrets", "/org/freedesktop/secrets",
                  "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
                  g_variant_new("(o@(oayays))", kLoginCollection, secret));
        g_variant_unref(output);
        g_variant_unref(opened);
    });
}

// The stopped daemon keeps its bus name but answers no call until SIGCONT. The lambda captures
// this, which the per-process singleton outlives.
PrivateKeyring::Restore PrivateKeyring::Frozen() {
    kill(Daemon, SIGSTOP);
    return Restore([this] { kill(Daemon, SIGCONT); });
}

// Returns -1 when the monitor does not start, or when a mark is never seen before or after the
// action.
int PrivateKeyring::CallsDuring(const std::function<void()>& action) {
    const QString address = PrivateBus::Get().Address();
    QProcess monitor;
    // The modifier runs in the child between fork and exec, so the monitor is killed when this
    // process ends.
    monitor.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // With --profile each message is one line; the rule limits output to method calls whose path
    // lies under the secrets namespace.
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--address"), address, QStringLiteral("--profile"),
                   QStringLiteral("type='method_call',path_namespace='/org/freedesktop/secrets'")});
    if (!monitor.waitForStarted()) return -1;

    // Marks sent until the monitor shows one: it then sees every call.
    int marks = 0;
    QByteArray seen;
    // Gathers all monitor output into seen and returns true once the mark appears, giving up after
    // waitMs.
    const auto markSeen = [&](const QString& mark, int waitMs) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs) {
            monitor.waitForReadyRead(20);
            seen += monitor.readAllStandardOutput();
            if (seen.contains(mark.toUtf8())) return true;
        }
        return false;
    };
    const auto sendMark = [&] {
        // The mark's path lies in the watched namespace, so the monitor shows the Ping, which goes
        // to the bus daemon itself; the first mark ends in "_1".
        const QString mark = QStringLiteral("/org/freedesktop/secrets/dokarium_mark_%1").arg(++marks);
        QProcess::execute(QStringLiteral("dbus-send"), {QStringLiteral("--bus=") + address,
                                                       QStringLiteral("--dest=org.freedesktop.DBus"),
                                                       QStringLiteral("--type=method_call"), mark,
                                                       QStringLiteral("org.freedesktop.DBus.Peer.Ping")});
        return mark;
    };
    bool ready = false;
    // Up to 100 tries of 100 ms each: early marks can pass unseen until the monitor's match rule
    // is in place.
    for (int attempt = 0; attempt < 100 && !ready; ++attempt) ready = markSeen(sendMark(), 100);
    if (!ready) return -1;
    // Output up to here comes from the starting marks and is not counted.
    const qsizetype start = seen.size();
    action();
    // A closing mark: once it shows, every call made during the action has been read, since it
    // comes earlier in the output.
    if (!markSeen(sendMark(), 10000)) return -1;

    int calls = 0;
    // Counts the profile lines that start with "mc", the method-call lines, leaving out the marks.
    // For example, two secrets calls during the action give 2.
    for (const QByteArray& line : seen.mid(start).split('\n'))
        if (line.startsWith("mc") && !line.contains("dokarium_mark_")) ++calls;
    monitor.kill();
    monitor.waitForFinished();
    return calls;
}
