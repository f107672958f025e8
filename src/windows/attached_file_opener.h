#pragma once

#include <QString>

// Opens an attached file for viewing. A file that does not exist gets the
// message "Brak pliku na dysku:" with the path; a PDF goes to the configured
// viewer program (gPdfViewerPath) when one is set; anything else goes to the
// desktop's opener (OpenFileForUser: a program that cannot be started for
// it is reported with the path).
void OpenAttachedFile(const QString& path);
