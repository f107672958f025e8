#include "windows/attached_file_opener.h"

#include "data/file_helpers.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "platform/desktop_open.h"
#include "platform/ui.h"

#include <QFileInfo>
#include <QProcess>

void OpenAttachedFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        ui().ShowMessage(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Brak pliku na dysku:\n\n")) + path);
        return;
    }
    if (!gPdfViewerPath.isEmpty() && FileExtension(path).toUpper() == QStringLiteral(".PDF")) {
        QProcess::startDetached(gPdfViewerPath, {path});
        return;
    }
    OpenWithDesktop(path);
}
