#include "platform/desktop_open.h"

#include <QProcess>

bool OpenWithDesktop(const QString& urlOrFile) {
    // QDesktopServices would do the same through the platform plugin, but not
    // every plugin offers it (the offscreen one does not); xdg-open is what it
    // uses on a Linux desktop.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {urlOrFile});
}
