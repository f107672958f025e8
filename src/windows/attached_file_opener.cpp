/*
 * Opens an attached file for the user. A missing file gets a "KOM" message with its path, and a
 * ".pdf" extension in any letter case goes to OpenPdfForUser. Any other file goes to
 * OpenFileForUser.
 */
#include "windows/attached_file_opener.h"

#include "data/file_helpers.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "platform/ui.h"
#include "windows/file_opening.h"

#include <QFileInfo>

void OpenAttachedFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        ui().ShowMessage(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Brak pliku na dysku:\n\n")) + path);
        return;
    }
    if (FileExtension(path).toUpper() == QStringLiteral(".PDF"))
        OpenPdfForUser(path);
    else
        OpenFileForUser(path);
}
