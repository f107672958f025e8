#include "windows/file_opening.h"

#include "data/program_settings.h"
#include "lang/failure_reason.h"
#include "lang/lang_admin.h"
#include "platform/desktop_open.h"
#include "platform/ui.h"
#include "windows/handler_guard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <memory>

namespace {

QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

QString NotOpenedFrame(const QString& path) {
    return kom("Nie można otworzyć pliku:") + QStringLiteral("\n\n") + QFileInfo(path).absoluteFilePath() +
           QStringLiteral("\n\n");
}

// No program was found for the file, or the one found failed.
QString NoProgramMessage(const QString& path) {
    return NotOpenedFrame(path) + kom("Nie znaleziono programu, który może go otworzyć.");
}

// No program was found for the web page, or the one found failed.
QString NoBrowserMessage(const QString& url) {
    return kom("Nie można otworzyć strony:") + QStringLiteral("\n\n") + url + QStringLiteral("\n\n") +
           kom("Nie znaleziono przeglądarki internetowej, która może ją otworzyć.");
}

// The viewer of the settings could not be started.
QString ViewerNotStartedMessage(const QString& path, const QString& viewer, int systemError) {
    return NotOpenedFrame(path) + WithFailureCause(kom("Nie można uruchomić programu:") + QLatin1Char(' ') + viewer,
                                                   CauseOfSystemError(systemError));
}

// Watches a started program until it ends, reaps it, and tells the user
// `failure` when it failed (a viewer's end says nothing of the opening: its
// `failure` is empty); then goes. It belongs to the application, so a watch
// still open when the program ends goes with it (the program runs on).
class ProgramWatch : public QObject {
public:
    ProgramWatch(std::unique_ptr<StartedProgram> program, QString failure)
        : QObject(QCoreApplication::instance()),
          Program(std::move(program)),
          Failure(std::move(failure)),
          Notifier(new QSocketNotifier(Program->EndDescriptor(), QSocketNotifier::Read, this)) {
        ConnectHandler(Notifier, &QSocketNotifier::activated, this, &ProgramWatch::Ended);
    }

private:
    void Ended() {
        Notifier->setEnabled(false);
        deleteLater();
        const std::optional<int> status = Program->ExitStatus();
        if (!Failure.isEmpty() && status && *status != 0) ui().ShowMessage(Failure);
    }

    std::unique_ptr<StartedProgram> Program;
    QString Failure;
    QSocketNotifier* Notifier;
};

// Watches `program` when there is an event loop to learn of its end in (and
// the system can watch it); otherwise only what has ended is reaped when it
// is let go.
void Watch(std::unique_ptr<StartedProgram> program, const QString& failure) {
    if (program->EndDescriptor() < 0 || QCoreApplication::instance() == nullptr) return;
    new ProgramWatch(std::move(program), failure);
}

// Hands `target` to the desktop's opener; `failure` is the message for
// nothing that can open it.
void OpenWithDesktopOpener(const QString& target, const QString& failure) {
    std::unique_ptr<StartedProgram> opener;
    if (DesktopHasProgramFor(target)) opener = StartedProgram::Start(QStringLiteral("xdg-open"), {target});
    if (!opener) {
        ui().ShowMessage(failure);
        return;
    }
    // The opener ends once it handed the target on, or failed.
    Watch(std::move(opener), failure);
}

}  // namespace

void OpenFileForUser(const QString& path, const QString& viewer) {
    if (viewer.isEmpty()) return OpenWithDesktopOpener(path, NoProgramMessage(path));
    int error = 0;
    std::unique_ptr<StartedProgram> started = StartedProgram::Start(viewer, {path}, &error);
    if (!started) {
        ui().ShowMessage(ViewerNotStartedMessage(path, viewer, error));
        return;
    }
    // A viewer runs for as long as the user reads; how it ends says nothing
    // of the opening, but it is reaped when it does.
    Watch(std::move(started), QString());
}

void OpenPdfForUser(const QString& path) {
    OpenFileForUser(path, gPdfViewerPath);
}

void OpenWebPageForUser(const QString& url) {
    OpenWithDesktopOpener(url, NoBrowserMessage(url));
}
