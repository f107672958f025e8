/*
 * Sets up, for tests, a desktop whose openings all go to a recording script instead of real
 * programs. UsePrivateDesktopAssociations fills a private XDG data folder, once per process, with
 * one desktop entry claiming http, https and every type the system lists. StandInOpener puts its
 * own folder first on PATH: an xdg-open shell script that appends each call's arguments to a
 * "calls" file beside it, and a link named after that entry's program. Calls parses the file back
 * and WaitForCalls polls it. Each object restores the PATH it found, so objects must be destroyed
 * in reverse order of creation.
 */
#include "support/stand_in_opener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <vector>

namespace {

// The executable the private associations' application runs (Exec): the
// desktop counts the application only while this is on PATH.
const char kStandInProgram[] = "dokarium-stand-in-program";

}  // namespace

void UsePrivateDesktopAssociations() {
    // Static, so the folder lives until the process ends; a later call reuses it and rewrites its
    // files.
    static QTemporaryDir data(QDir::tempPath() + QStringLiteral("/dokarium-test-desktop-XXXXXX"));
    const QString applications = data.filePath(QStringLiteral("applications"));
    QDir().mkpath(applications);
    // With XDG_DATA_DIRS pointing only here, this link keeps the system's MIME database, and so
    // type detection, available.
    QFile::link(QStringLiteral("/usr/share/mime"), data.filePath(QStringLiteral("mime")));
    QFile entry(applications + QStringLiteral("/dokarium-stand-in.desktop"));
    if (entry.open(QIODevice::WriteOnly))
        entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=Stand-in\nExec=") + kStandInProgram +
                    " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    // Which application opens which type is read from this cache.
    QByteArray cache("[MIME Cache]\n");
    // When the system's type list cannot be read, only the two scheme handlers go into the cache.
    QFile types(QStringLiteral("/usr/share/mime/types"));
    QStringList all{QStringLiteral("x-scheme-handler/http"), QStringLiteral("x-scheme-handler/https")};
    if (types.open(QIODevice::ReadOnly))
        all += QString::fromUtf8(types.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& type : all) cache += type.toUtf8() + "=dokarium-stand-in.desktop;\n";
    QFile cacheFile(applications + QStringLiteral("/mimeinfo.cache"));
    if (cacheFile.open(QIODevice::WriteOnly)) cacheFile.write(cache);
    // Replaced rather than extended, so the system's own desktop entries are not seen.
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
}

// SavedPath is taken in the initializer, before the body's last line changes PATH.
StandInOpener::StandInOpener(int exitStatus) : SavedPath(qgetenv("PATH")) {
    const QString script = Folder.filePath(QStringLiteral("xdg-open"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly)) {
        // One record per call: the argument count, then each argument on its
        // own line, then an end marker; written at once so a reader never
        // sees half a record.
        file.write(
            "#!/bin/sh\n"
            "record=\"$#\"\n"
            "for argument in \"$@\"; do record=\"$record\n$argument\"; done\n"
            "printf '%s\\n--end--\\n' \"$record\" >> \"$(dirname \"$0\")/calls\"\n" +
            QByteArray("exit ") + QByteArray::number(exitStatus) + "\n");
        file.close();
        // Owner-only executable; the script's first line makes /bin/sh run it.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SetDesktopKnowsPrograms(true);
    // Folder goes first so this xdg-open shadows any other on PATH.
    qputenv("PATH", Folder.path().toUtf8() + ":" + SavedPath);
}

void StandInOpener::SetDesktopKnowsPrograms(bool knows) {
    const QString program = Folder.filePath(QString::fromLatin1(kStandInProgram));
    if (knows)
        QFile::link(ScriptPath(), program);
    else
        QFile::remove(program);
}

StandInOpener::~StandInOpener() {
    qputenv("PATH", SavedPath);
}

std::vector<QStringList> StandInOpener::Calls() const {
    QFile file(Folder.filePath(QStringLiteral("calls")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<QStringList> calls;
    QStringList current;
    // A record is the count line, one line per argument, then "--end--"; a call with "a b" gives
    // lines "1", "a b", "--end--", parsed to the list ["a b"].
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("--end--")) {
            // A call with no arguments leaves only "0", so its list ends empty.
            if (!current.isEmpty()) current.removeFirst();  // the count
            calls.push_back(current);
            current.clear();
        } else {
            current << line;
        }
    }
    return calls;
}

// Polls every 20 ms and returns every call seen, possibly more than `calls`; the clock is checked
// after a read, so a zero timeout still reads once.
std::optional<std::vector<QStringList>> StandInOpener::WaitForCalls(int calls, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::vector<QStringList> seen = Calls();
        if (static_cast<int>(seen.size()) >= calls) return seen;
        if (clock.elapsed() > timeoutMs) return std::nullopt;
        QThread::msleep(20);
    }
}
