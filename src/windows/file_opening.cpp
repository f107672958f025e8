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

// The viewer of the settings could not be started.
QString ViewerNotStartedMessage(const QString& path, const QString& viewer, int systemError) {
    return NotOpenedFrame(path) + WithFailureCause(kom("Nie można uruchomić programu:") + QLatin1Char(' ') + viewer,
                                                   CauseOfSystemError(systemError));
}

// Watches the desktop's opener until it ends, and tells the user when it
// failed; then goes. It belongs to the application, so a watch still open
// when the program ends goes with it (the opener runs on).
class OpenerWatch : public QObject {
public:
    OpenerWatch(std::unique_ptr<StartedProgram> opener, QString path)
        : QObject(QCoreApplication::instance()),
          Opener(std::move(opener)),
          Path(std::move(path)),
          Notifier(new QSocketNotifier(Opener->EndDescriptor(), QSocketNotifier::Read, this)) {
        ConnectHandler(Notifier, &QSocketNotifier::activated, this, &OpenerWatch::Ended);
    }

private:
    void Ended() {
        Notifier->setEnabled(false);
        deleteLater();
        const std::optional<int> status = Opener->ExitStatus();
        if (status && *status != 0) ui().ShowMessage(NoProgramMessage(Path));
    }

    std::unique_ptr<StartedProgram> Opener;
    QString Path;
    QSocketNotifier* Notifier;
};

}  // namespace

void OpenFileForUser(const QString& path, const QString& viewer) {
    int error = 0;
    std::unique_ptr<StartedProgram> started =
        StartedProgram::Start(viewer.isEmpty() ? QStringLiteral("xdg-open") : viewer, {path}, &error);
    if (!started) {
        ui().ShowMessage(viewer.isEmpty() ? NoProgramMessage(path) : ViewerNotStartedMessage(path, viewer, error));
        return;
    }
    // A viewer runs for as long as the user reads; how it ends says nothing
    // of the opening. The opener ends once it handed the file on, or failed.
    if (!viewer.isEmpty() || started->EndDescriptor() < 0 || QCoreApplication::instance() == nullptr) return;
    new OpenerWatch(std::move(started), path);
}

void OpenPdfForUser(const QString& path) {
    OpenFileForUser(path, gPdfViewerPath);
}
