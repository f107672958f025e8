#pragma once

#include <QString>

// Opens a finished PDF file for the user: with the viewer program of the
// settings (gPdfViewerPath) when one is set, the path as its one argument,
// else with the desktop's default handler. Never through a shell. False
// when the program could not be started.
bool OpenPdfFile(const QString& path);
