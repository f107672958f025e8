#include "support/stand_in_opener.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <vector>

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
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", Folder.path().toUtf8() + ":" + SavedPath);
}

StandInOpener::~StandInOpener() {
    qputenv("PATH", SavedPath);
}

std::vector<QStringList> StandInOpener::Calls() const {
    QFile file(Folder.filePath(QStringLiteral("calls")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<QStringList> calls;
    QStringList current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("--end--")) {
            if (!current.isEmpty()) current.removeFirst();  // the count
            calls.push_back(current);
            current.clear();
        } else {
            current << line;
        }
    }
    return calls;
}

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
