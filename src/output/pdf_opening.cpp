/*
 * Opens the path in the settings' viewer when one is set, else with the desktop's handler.
 */
#include "output/pdf_opening.h"

#include "data/program_settings.h"
#include "platform/desktop_open.h"

#include <QProcess>

bool OpenPdfFile(const QString& path) {
    if (!gPdfViewerPath.isEmpty()) return QProcess::startDetached(gPdfViewerPath, {path});
    return OpenWithDesktop(path);
}
